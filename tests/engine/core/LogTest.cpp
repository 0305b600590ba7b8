// What the log shows on the terminal and what it keeps: a long line may have a short console form,
// and bytes from outside never reach the terminal raw.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace eng {
namespace {

TEST(Log, TheConsoleShowsTheShortFormAndTheSinksGetTheWholeLine) {
  LogCapture capture;
  testing::internal::CaptureStderr();
  Log::Write(LogLevel::Error, "[Save] Error when reading : bad | Stack : frame 1\nframe 2", "[Save] Error when reading : bad");
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_EQ(console, "error: [Save] Error when reading : bad\n");
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].text, "[Save] Error when reading : bad | Stack : frame 1\nframe 2");
}

TEST(Log, RawBytesAreEscapedOnTheConsoleLineByLine) {
  LogCapture capture;
  testing::internal::CaptureStderr();
  Log::Warning("found '\x1b[2J\xff'\nnext line");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning: found '\\x1B[2J\\xFF'\nnext line\n");
  EXPECT_EQ(capture.Lines()[0].text, "found '\x1b[2J\xff'\nnext line");  // kept as it was for the file
}

}  // namespace
}  // namespace eng
