// Scripted pointer input: events land on the frame whose clock reaches their time, and a
// malformed script is refused with its file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "tests/support/TestFolder.h"

namespace {

// A failed parse only records a non-fatal failure with the parser's message and still returns
// null, so callers must pass text that parses before they use the result.
std::unique_ptr<eng::InputScript> ParseOk(const std::string& text) {
  std::string error;
  auto s = eng::InputScript::Parse(text, "test.txt", error);
  EXPECT_TRUE(s) << error;
  return s;
}

TEST(InputScript, EventsArriveOnTheFrameTheirTimeIsReached) {
  // 60 frames per second: the clock reads k/60 at frame k.
  eng::World world;
  eng::Input& input = eng::Input::Of(world);
  input.SetScript(ParseOk("# a press, a drag and a release\n0.05 down 100 200\n0.1 move 150 250\n0.2 up 160 260\n"));
  std::vector<int> pressed, released, moved;
  // Frames count from 1 because the clock already reads 1/60 after the first call to Frame.
  for (int frame = 1; frame <= 20; ++frame) {
    world.Frame(1.f / 60);
    if (input.Pressed()) pressed.push_back(frame);
    if (input.Released()) released.push_back(frame);
    // The position is sampled, not signalled, so it holds between events: the move is due at 0.1 *
    // 60 = frame 6 and the up replaces it at frame 12, which leaves frames 6 to 11.
    if (input.Position() == glm::vec2(150, 250)) moved.push_back(frame);
  }
  EXPECT_EQ(pressed, std::vector<int>{3});   // 3/60 = 0.05
  EXPECT_EQ(moved, (std::vector<int>{6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(released, std::vector<int>{12});  // 12/60 = 0.2
  EXPECT_TRUE(input.Script()->Finished());
}

TEST(InputScript, TapIsADownAndAnUpATwentiethLater) {
  auto s = ParseOk("1 tap 10 20 2  # the second finger\n1.01 move 11 21 2\n");
  ASSERT_EQ(s->Events().size(), 3u);
  EXPECT_EQ(s->Events()[0].pointer.kind, eng::PointerEvent::Kind::Down);
  EXPECT_EQ(s->Events()[1].pointer.kind, eng::PointerEvent::Kind::Move);  // kept in time order
  EXPECT_EQ(s->Events()[2].pointer.kind, eng::PointerEvent::Kind::Up);
  EXPECT_DOUBLE_EQ(s->Events()[2].time, 1 + eng::InputScript::kTapDuration);
  EXPECT_EQ(s->Events()[2].pointer.id, 2);
  EXPECT_EQ(s->Events()[2].line, 1);
}

TEST(InputScript, SeveralEventsDueInOneFrameArriveTogether) {
  eng::World world;
  eng::Input& input = eng::Input::Of(world);
  // Equal times are accepted; only a time below the previous line's is refused, as the "earlier"
  // case below shows. Both are due by the first frame's 1/60.
  input.SetScript(ParseOk("0 down 1 1\n0 up 2 2\n"));
  world.Frame(1.f / 60);
  EXPECT_TRUE(input.Pressed());
  EXPECT_TRUE(input.Released());
}

struct BadScript {
  const char* text;
  // Counted from 1, with comments and blank lines included: the "# c" case has its bad line third.
  int line;
  const char* fragment;
};

class MalformedScript : public ::testing::TestWithParam<BadScript> {};

TEST_P(MalformedScript, IsRefusedWithItsLine) {
  std::string error;
  EXPECT_EQ(eng::InputScript::Parse(GetParam().text, "steer.txt", error), nullptr);
  EXPECT_NE(error.find("steer.txt:" + std::to_string(GetParam().line) + ":"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedScript,
                         ::testing::Values(BadScript{"0.1 down 1 2\n0.2 jump 1 2\n", 2, "unknown event 'jump'"},
                                           BadScript{"# c\n\n0.1 down 1\n", 3, "expected"},
                                           BadScript{"abc down 1 2\n", 1, "the time"},
                                           BadScript{"-1 down 1 2\n", 1, "the time"},
                                           BadScript{"0.5 down 1 2\n0.4 up 1 2\n", 2, "earlier"},
                                           BadScript{"0 down x 2\n", 1, "X and Y"},
                                           BadScript{"0 down 1 2 0\n", 1, "finger"},
                                           BadScript{"0 down 1 2 1.5\n", 1, "finger"},
                                           BadScript{"0 down 1 2 3 4\n", 1, "expected"},
                                           BadScript{"0 down nan 2\n", 1, "X and Y"}));

TEST(InputScript, BinaryBytesAreNotQuotedRaw) {
  // An escape sequence and a stray byte: the message quotes them as "\xNN", never as they are.
  std::string error;
  // A hex escape in a C++ literal runs on through any hex digits that follow; here the bracket and
  // the space end the two escapes.
  EXPECT_EQ(eng::InputScript::Parse(std::string("0 \x1b[2Jdown\xff 1 2\n"), "steer.txt", error), nullptr);
  EXPECT_NE(error.find("\\x1B[2Jdown\\xFF"), std::string::npos) << error;
  // Where char is signed, 0xff is negative and fails the lower bound; the cast makes the message
  // print 255 instead of -1.
  for (char c : error) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "raw byte " << int(static_cast<unsigned char>(c));
}

TEST(InputScript, MissingFileIsAnError) {
  std::string error;
  EXPECT_EQ(eng::InputScript::Load("/no/such/script.txt", error), nullptr);
  EXPECT_NE(error.find("/no/such/script.txt"), std::string::npos);
}

TEST(InputScript, LoadsFromAFileWithWindowsLineEnds) {
  ::testing_support::TestFolder folder("input");
  auto path = folder / "script.txt";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load opens it.
  std::ofstream(path) << "0.1 tap 5 6\r\n";
  std::string error;
  auto s = eng::InputScript::Load(path.string(), error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->Events().size(), 2u);
}

}  // namespace
