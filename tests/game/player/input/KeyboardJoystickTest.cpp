// The keyboard as the joystick's thumb: which keys give which tilt and direction, two keys at once,
// opposite keys, a finger that takes over while a key is held, and pauses that let the keys go.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Keys.h"
#include "game/player/input/InputManager.h"
#include "tests/game/player/input/InputTestSupport.h"

namespace game {
namespace {

using testing_support::InputTest;
namespace keys = eng::keys;

constexpr float kHalfSqrt2 = 0.70710678f;

void ExpectVec(glm::vec2 actual, glm::vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

class KeyboardJoystickTest : public InputTest {
 protected:
  void Keys(const std::vector<int>& held, bool down) {
    for (int key : held) eng::Input::Of(world).QueueKey(key, down);
    Frame(kDt);
  }
};

struct KeyCase {
  const char* name;
  std::vector<int> keys;
  glm::vec2 position;  // the knob's way as a tilt of length 0..1; the direction is the same here
};

TEST_F(KeyboardJoystickTest, KeysTiltTheJoystickAsAThumbAtTheRim) {
  const KeyCase cases[] = {
      {"right arrow", {keys::Right}, {1, 0}},
      {"D", {keys::D}, {1, 0}},
      {"left arrow", {keys::Left}, {-1, 0}},
      {"A", {keys::A}, {-1, 0}},
      {"up arrow", {keys::Up}, {0, 1}},
      {"W", {keys::W}, {0, 1}},
      {"down arrow", {keys::Down}, {0, -1}},
      {"S", {keys::S}, {0, -1}},
      {"up and right: the diagonal at full tilt", {keys::Up, keys::Right}, {kHalfSqrt2, kHalfSqrt2}},
      {"S and A", {keys::S, keys::A}, {-kHalfSqrt2, -kHalfSqrt2}},
      {"arrow and letter of one way count once", {keys::Right, keys::D}, {1, 0}},
      {"opposite keys cancel", {keys::Left, keys::Right}, {0, 0}},
      {"W and S cancel, D remains", {keys::W, keys::S, keys::D}, {1, 0}},
      {"a key the joystick does not read", {keys::Escape}, {0, 0}},
  };
  VisualJoystick& joystick = MakeJoystick();
  Frame();
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Keys(c.keys, true);
    ExpectVec(joystick.GetJoystickPosition(), c.position, "position");
    ExpectVec(joystick.GetJoystickDirection(), c.position, "direction");
    ExpectVec(joystick.m_DotTr->m_AnchoredPosition, c.position * joystick.m_Amplitude, "knob");
    ExpectVec(joystick.m_ContainerTr->m_AnchoredPosition, kRest, "the base stays at rest");
    EXPECT_FALSE(joystick.IsTouching()) << "keys are not a touch";
    EXPECT_EQ(InputManager::IsTilted(joystick.GetJoystickPosition()), c.position != glm::vec2(0));
    Keys(c.keys, false);
    ExpectVec(joystick.GetJoystickPosition(), {0, 0}, "released");
    ExpectVec(joystick.m_DotTr->m_AnchoredPosition, {0, 0}, "knob back");
  }
}

TEST_F(KeyboardJoystickTest, TheFingerWinsOverAHeldKey) {
  VisualJoystick& joystick = MakeJoystick();
  Frame();
  Keys({keys::Right}, true);
  ExpectVec(joystick.GetJoystickPosition(), {1, 0}, "the key steers");

  // The finger lands and drags up while the key is still held: the finger steers.
  Down(kRest);
  ExpectVec(joystick.GetJoystickPosition(), {0, 0}, "the finger at the centre");
  Move(kRest + glm::vec2(0, 35));
  ExpectVec(joystick.GetJoystickPosition(), {0, 0.5f}, "the finger's half tilt up");
  // A second key pressed under the finger changes nothing.
  Keys({keys::Down}, true);
  ExpectVec(joystick.GetJoystickPosition(), {0, 0.5f}, "still the finger");

  // The finger lifts: the keys held take over again at once.
  Up(kRest + glm::vec2(0, 35));
  ExpectVec(joystick.GetJoystickPosition(), {kHalfSqrt2, -kHalfSqrt2}, "the keys again");
  Keys({keys::Right, keys::Down}, false);
  ExpectVec(joystick.GetJoystickPosition(), {0, 0}, "nothing held");
}

TEST_F(KeyboardJoystickTest, PauseOrFocusLossLetsTheKeysGoAtOnce) {
  for (bool pause : {true, false}) {
    SCOPED_TRACE(pause ? "pause" : "focus");
    VisualJoystick& joystick = MakeJoystick();
    Frame();
    Keys({keys::Left}, true);
    ASSERT_TRUE(joystick.IsSteeredByKeys());
    // As the platform tells it: the input module lets every key go, then the components hear it.
    if (pause) eng::Input::Of(world).OnAppPause(true), world.SendAppPause(true);
    else eng::Input::Of(world).OnAppFocus(false), world.SendAppFocus(false);
    // Before any further frame: the movement step that comes next must not see a stale tilt.
    ExpectVec(joystick.GetJoystickPosition(), {0, 0}, "position");
    ExpectVec(joystick.m_DotTr->m_AnchoredPosition, {0, 0}, "knob");
    if (pause) eng::Input::Of(world).OnAppPause(false), world.SendAppPause(false);
    else eng::Input::Of(world).OnAppFocus(true), world.SendAppFocus(true);
    Frame();
    ExpectVec(joystick.GetJoystickPosition(), {0, 0}, "no stuck key after coming back");
    world.Destroy(joystick.GetObject());
    Frame();
  }
}

}  // namespace
}  // namespace game
