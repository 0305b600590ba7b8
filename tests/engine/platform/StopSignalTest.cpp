// SIGINT and SIGTERM as a request to stop: the first raises the flag the main loops read, a second
// one ends the process as the signal would.
#include <gtest/gtest.h>

#include <csignal>

#include "engine/platform/StopSignal.h"

namespace eng {
namespace {

TEST(StopSignal, EitherSignalRaisesTheFlag) {
  for (int signal : {SIGINT, SIGTERM}) {
    StopSignal::Install();
    EXPECT_FALSE(StopSignal::Requested());
    std::raise(signal);
    EXPECT_TRUE(StopSignal::Requested()) << signal;
  }
  StopSignal::Clear();
  std::signal(SIGINT, SIG_DFL);  // the rest of the test binary keeps the usual Ctrl-C
  std::signal(SIGTERM, SIG_DFL);
}

TEST(StopSignalDeathTest, ASecondSignalEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        StopSignal::Install();
        std::raise(SIGTERM);
        std::raise(SIGTERM);
        std::exit(0);  // not reached
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
}  // namespace eng
