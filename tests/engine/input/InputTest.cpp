// The primary pointer as the game reads it each frame: pressed, held, released and position, from
// mouse and touch, the multi-touch switch, and release on pause or focus loss.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace {

using Kind = eng::PointerEvent::Kind;

eng::PointerEvent Ev(Kind kind, float x, float y, long long id = 1) { return {kind, {x, y}, id, id != 0}; }

struct FrameExpect {
  std::vector<eng::PointerEvent> events;  // queued before the frame
  bool pressed, held, released;
  glm::vec2 position;
};

struct FlagCase {
  const char* name;
  bool multiTouch;
  std::vector<FrameExpect> frames;
};

class PointerFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(PointerFlags, FollowTheEventsFrameByFrame) {
  eng::World world;
  eng::Input& input = eng::Input::Of(world);
  input.SetMultiTouch(GetParam().multiTouch);
  int frame = 0;
  for (const FrameExpect& f : GetParam().frames) {
    for (const auto& e : f.events) input.Queue(e);
    world.Frame(1.f / 60);
    SCOPED_TRACE("frame " + std::to_string(frame++));
    EXPECT_EQ(input.Pressed(), f.pressed);
    EXPECT_EQ(input.Held(), f.held);
    EXPECT_EQ(input.Released(), f.released);
    EXPECT_EQ(input.Position(), f.position);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerFlags,
    ::testing::Values(
        // The frame of a touch-down also counts as held; flags last exactly one frame.
        FlagCase{"PressHoldRelease", false,
                 {{{Ev(Kind::Down, 10, 20)}, true, true, false, {10, 20}},
                  {{Ev(Kind::Move, 30, 40)}, false, true, false, {30, 40}},
                  {{}, false, true, false, {30, 40}},
                  {{Ev(Kind::Up, 35, 45)}, false, false, true, {35, 45}},
                  {{}, false, false, false, {35, 45}}}},
        // A tap inside one frame is pressed, held and released in that frame.
        FlagCase{"TapWithinOneFrame", false,
                 {{{Ev(Kind::Down, 5, 5), Ev(Kind::Up, 6, 6)}, true, true, true, {6, 6}}, {{}, false, false, false, {6, 6}}}},
        // The mouse is a pointer too; it moves the position without a button.
        FlagCase{"MouseHoverThenClick", false,
                 {{{Ev(Kind::Move, 100, 200, 0)}, false, false, false, {100, 200}},
                  {{Ev(Kind::Down, 101, 201, 0)}, true, true, false, {101, 201}},
                  {{Ev(Kind::Up, 101, 201, 0)}, false, false, true, {101, 201}}}},
        // Multi-touch off: a second finger is ignored, also after the first lifts.
        FlagCase{"SecondFingerIgnoredWhenOff", false,
                 {{{Ev(Kind::Down, 10, 10, 1)}, true, true, false, {10, 10}},
                  {{Ev(Kind::Down, 90, 90, 2), Ev(Kind::Move, 95, 95, 2)}, false, true, false, {10, 10}},
                  {{Ev(Kind::Up, 10, 10, 1)}, false, false, true, {10, 10}},
                  {{Ev(Kind::Move, 80, 80, 2)}, false, false, false, {10, 10}},
                  {{Ev(Kind::Up, 80, 80, 2)}, false, false, false, {10, 10}},
                  {{Ev(Kind::Down, 50, 50, 3)}, true, true, false, {50, 50}}}},
        // Multi-touch on: the first finger stays the primary pointer; others are tracked apart.
        FlagCase{"FirstFingerStaysPrimaryWhenOn", true,
                 {{{Ev(Kind::Down, 10, 10, 1), Ev(Kind::Down, 90, 90, 2)}, true, true, false, {10, 10}},
                  {{Ev(Kind::Up, 90, 90, 2)}, false, true, false, {10, 10}},
                  {{Ev(Kind::Up, 12, 12, 1)}, false, false, true, {12, 12}}}},
        // An up without a down, and a repeated down, change nothing.
        FlagCase{"StrayEventsIgnored", false,
                 {{{Ev(Kind::Up, 1, 1)}, false, false, false, {0, 0}},
                  {{Ev(Kind::Down, 2, 2), Ev(Kind::Down, 3, 3)}, true, true, false, {2, 2}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Input, MultiTouchCountsFingersOnlyWhenOn) {
  for (bool on : {false, true}) {
    eng::World world;
    eng::Input& input = eng::Input::Of(world);
    input.SetMultiTouch(on);
    input.Queue(Ev(Kind::Down, 1, 1, 1));
    input.Queue(Ev(Kind::Down, 2, 2, 2));
    input.Queue(Ev(Kind::Down, 3, 3, 3));
    world.Frame(1.f / 60);
    EXPECT_EQ(input.PointerCount(), on ? 3u : 1u) << "multi-touch " << on;
  }
}

TEST(Input, PauseAndFocusLossReleaseTheHeldPointer) {
  for (int which = 0; which < 2; ++which) {
    eng::World world;
    eng::Input& input = eng::Input::Of(world);
    input.Queue(Ev(Kind::Down, 10, 10));
    input.QueueKey(32, true);
    world.Frame(1.f / 60);
    ASSERT_TRUE(input.Held());
    if (which == 0) input.OnAppPause(true);
    else input.OnAppFocus(false);
    // An up that arrives while away belongs to the touch already let go.
    input.Queue(Ev(Kind::Up, 10, 10));
    world.Frame(1.f / 60);
    EXPECT_FALSE(input.Held());
    EXPECT_TRUE(input.Released()) << "the release is seen once";
    EXPECT_FALSE(input.KeyHeld(32));
    EXPECT_TRUE(input.KeyReleased(32));
    world.Frame(1.f / 60);
    EXPECT_FALSE(input.Released());
    EXPECT_FALSE(input.KeyReleased(32));
    EXPECT_EQ(input.PointerCount(), 0u);
  }
}

TEST(Input, PauseWithoutATouchReleasesNothing) {
  eng::World world;
  eng::Input& input = eng::Input::Of(world);
  input.OnAppPause(true);
  world.Frame(1.f / 60);
  EXPECT_FALSE(input.Released());
}

TEST(Input, KeysArePressedHeldAndReleased) {
  eng::World world;
  eng::Input& input = eng::Input::Of(world);
  input.QueueKey(97, true);
  world.Frame(1.f / 60);
  EXPECT_TRUE(input.KeyPressed(97));
  EXPECT_TRUE(input.KeyHeld(97));
  input.QueueKey(97, true);  // auto-repeat: not a new press
  world.Frame(1.f / 60);
  EXPECT_FALSE(input.KeyPressed(97));
  EXPECT_TRUE(input.KeyHeld(97));
  input.QueueKey(97, false);
  world.Frame(1.f / 60);
  EXPECT_TRUE(input.KeyReleased(97));
  EXPECT_FALSE(input.KeyHeld(97));
}

}  // namespace

namespace {

TEST(Input, TakesThePlatformsEvents) {
  eng::World world;
  eng::Platform platform;
  eng::Input& input = eng::Input::Of(world);
  input.Connect(platform);
  platform.onPointer.Emit(eng::PointerEvent{eng::PointerEvent::Kind::Down, {7, 8}, 0, false});
  platform.onKey.Emit(13, true);
  world.Frame(1.f / 60);
  EXPECT_TRUE(input.Pressed());
  EXPECT_TRUE(input.KeyPressed(13));
  platform.onAppFocus.Emit(false);
  world.Frame(1.f / 60);
  EXPECT_TRUE(input.Released()) << "focus loss lets go of the mouse button";
}

}  // namespace
