// The general touch layer: touch-down, touch and touch-up for touches off the interface, the
// input switch, and the position, swipe and tap controllers moving their receivers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/HitTester.h"
#include "engine/ui/UiImage.h"
#include "game/player/input/InputManager.h"
#include "game/player/input/Player_Position.h"
#include "game/player/input/Player_Swipe.h"
#include "game/player/input/Player_Tap.h"
#include "game/player/input/PositionController.h"
#include "game/player/input/SwipeController.h"
#include "game/player/input/TapController.h"
#include "tests/game/player/input/InputTestSupport.h"

namespace game {
namespace {

// Checks how touches reach the game: an InputManager raises its down, touch and up signals, and
// controllers turn the same touches into positions for their receivers. The fixture adds the
// manager to the base class's world, and the tests drive it with Down, Move and Up, whose points
// count from the middle of a screen 540 pixels wide. Record has to run before the first touch,
// since only signals raised after it reach events. That list is not cleared, so a comparison
// covers the whole test so far.
class TouchLayerTest : public testing_support::InputTest {
 protected:
  TouchLayerTest() {
    eng::World::CreationBatch batch(world);
    input = &world.CreateObject("Input").AddComponent<InputManager>();
  }

  void Record() {
    input->OnTouchDown.Connect([this] { events.push_back("down"); });
    input->OnTouch.Connect([this] { events.push_back("touch"); });
    input->OnTouchUp.Connect([this] { events.push_back("up"); });
  }

  InputManager* input = nullptr;
  std::vector<std::string> events;
};

TEST_F(TouchLayerTest, RaisesDownTouchAndUpForTouchesOffTheInterface) {
  Record();
  Down({0, 0});
  EXPECT_EQ(events, (std::vector<std::string>{"down", "touch"})) << "the frame of a touch-down also holds it";
  Move({10, 0});
  Up({10, 0});
  // Move adds one more touch, while Up adds only up: the frame of the release does not count as
  // holding the touch.
  EXPECT_EQ(events, (std::vector<std::string>{"down", "touch", "touch", "up"}));
  EXPECT_FALSE(input->m_IsTouching);
}

TEST_F(TouchLayerTest, IgnoresATouchThatLandsOnAnyInterfaceElement) {
  {
    eng::World::CreationBatch batch(world);
    eng::Object& panel = world.CreateObject("Panel");
    panel.AddComponent<eng::ui::Canvas>();
    panel.AddComponent<eng::ui::UiRect>();
    panel.AddComponent<eng::ui::HitTester>();
    Rect("Button", panel, {0, 0}, {100, 100}).GetObject().AddComponent<eng::ui::UiImage>();
  }
  Record();
  Down({0, 0});
  Move({200, 0});  // dragging off the button later does not make it a game touch
  Up({200, 0});
  EXPECT_TRUE(events.empty());
  // A new touch is judged by its own starting point: x = 200 lies clear of the 100 wide button, so
  // this one belongs to the game.
  Down({200, 0});
  Up({200, 0});
  EXPECT_EQ(events, (std::vector<std::string>{"down", "touch", "up"}));
}

TEST_F(TouchLayerTest, DisabledInputRaisesNothingAndFreezesThePosition) {
  Record();
  Down({10, 20});
  EXPECT_EQ(input->GetTouchPosition(), glm::vec3(Screen({10, 20}), 0));
  input->EnableInputs(false);
  Move({50, 60});
  // The finger lifts while input is off, so the down recorded earlier is left without its up.
  // Listeners cannot count on the pair.
  Up({50, 60});
  EXPECT_EQ(events, (std::vector<std::string>{"down", "touch"}));
  EXPECT_EQ(input->GetTouchPosition(), glm::vec3(Screen({10, 20}), 0)) << "frozen while disabled";
  input->EnableInputs(true);
  // Switching on picks up the pointer's latest place at once, with no frame in between, although
  // it moved and lifted while input was off.
  EXPECT_EQ(input->GetTouchPosition(), glm::vec3(Screen({50, 60}), 0));
}

TEST_F(TouchLayerTest, ControllersMoveTheirReceivers) {
  eng::Object* dragged = nullptr;
  eng::Object* swiped = nullptr;
  eng::Object* tapped = nullptr;
  {
    eng::World::CreationBatch batch(world);
    dragged = &world.CreateObject("Dragged");
    dragged->AddComponent<PositionController>().m_Sensitivity = 2;
    dragged->AddComponent<Player_Position>();
    swiped = &world.CreateObject("Swiped");
    // Starting away from zero shows that a swipe adds to the receiver's place instead of replacing
    // it.
    swiped->GetTransform().SetPosition({5, 1, 2});
    swiped->AddComponent<SwipeController>().m_PositionType = PositionType::SCREEN_PERCENT;
    swiped->AddComponent<Player_Swipe>();
    tapped = &world.CreateObject("Tapped");
    tapped->AddComponent<TapController>().m_PositionType = PositionType::SCREEN_PERCENT;
    tapped->AddComponent<Player_Tap>();
  }
  const glm::vec2 start = Screen({0, 0});  // (270, 480): the middle of the screen
  Down({0, 0});
  EXPECT_EQ(dragged->GetTransform().Position(), glm::vec3(start, 0)) << "the drag starts at the touch";
  EXPECT_NEAR(tapped->GetTransform().Position().x, 0.5f, 1e-5f);
  EXPECT_NEAR(tapped->GetTransform().Position().y, 0.5f, 1e-5f);
  Move({10, -5});
  // Offsets are scaled by the sensitivity.
  EXPECT_EQ(dragged->GetTransform().Position(), glm::vec3(start + glm::vec2(20, -10), 0));
  // A swipe of 54 pixels is a tenth of the screen's width; only x moves.
  Move({64, -5});
  // The two moves add up: 10 and then 54 pixels make 64 of 540, about 0.119, so x ends near 5.119.
  EXPECT_NEAR(swiped->GetTransform().Position().x, 5 + 64.f / 540, 1e-4f);
  EXPECT_EQ(swiped->GetTransform().Position().y, 1);
  Up({64, -5});
  EXPECT_EQ(dragged->GetTransform().Position(), glm::vec3(start + glm::vec2(128, -10), 0));
}

TEST_F(TouchLayerTest, WorldPositionsLieAtTheControllersDepthInFrontOfTheCamera) {
  eng::Object* tapped = nullptr;
  TapController* controller = nullptr;
  {
    eng::World::CreationBatch batch(world);
    eng::Object& cameraObject = world.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -4});
    cameraObject.AddComponent<eng::Camera>().m_IsMain = true;
    tapped = &world.CreateObject("Tapped");
    tapped->GetTransform().SetPosition({3, 1, 6});  // 10 in front of the camera
    controller = &tapped->AddComponent<TapController>();
    controller->m_PositionType = PositionType::WORLD;
    tapped->AddComponent<Player_Tap>();
  }
  // Depth is 6 - (-4) = 10, read before a touch moves the receiver.
  EXPECT_FLOAT_EQ(controller->GetDepth(), 10);
  Down({0, 0});
  // The tap replaces the receiver's x and y, 3 and 1, with the point under the touch; z stays at
  // -4 + 10 = 6.
  testing_support::ExpectNear3(tapped->GetTransform().Position(), {0, 0, 6}, "the middle of the screen");
  Up({0, 0});
  // A second tap, from the place the first one set, must not let the depth drift.
  Down({100, 0});
  EXPECT_GT(tapped->GetTransform().Position().x, 0) << "right of the middle";
  EXPECT_NEAR(tapped->GetTransform().Position().z, 6, 1e-4f) << "still at the same depth";
}

}  // namespace
}  // namespace game
