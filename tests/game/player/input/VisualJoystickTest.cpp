// The floating joystick: where the base and knob go for a touch near or far from the rest position,
// the dead zone, dragging the base along, release, pause, a zero amplitude, touches over the
// interface, and the tilt threshold the player reads.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Fader.h"
#include "engine/ui/HitTester.h"
#include "engine/ui/UiImage.h"
#include "game/framework/UIBinding.h"
#include "game/framework/View.h"
#include "game/player/input/InputManager.h"
#include "tests/game/player/input/InputTestSupport.h"

namespace game {
namespace {

using testing_support::InputTest;

void ExpectVec(glm::vec2 actual, glm::vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

class VisualJoystickTest : public InputTest {};

struct BeginCase {
  const char* name;
  glm::vec2 offset;  // from the rest position, where the finger lands
  glm::vec2 base;    // where the base is afterwards (canvas local)
  glm::vec2 knob;    // the knob's offset from the base
  glm::vec2 position;
  glm::vec2 direction;
};

TEST_F(VisualJoystickTest, TouchBeginsNearOrFarFromTheRestPosition) {
  const BeginCase cases[] = {
      // Within the amplitude: the base stays, the knob goes under the thumb.
      {"near", {30, 40}, kRest, {30, 40}, glm::vec2(30, 40) / 70.f, {0.6f, 0.8f}},
      // Inside the dead zone: a small analogue value, but no direction.
      {"dead zone", {3, 4}, kRest, {3, 4}, glm::vec2(3, 4) / 70.f, {0, 0}},
      // On the rest point exactly: no direction and no NaN.
      {"centre", {0, 0}, kRest, {0, 0}, {0, 0}, {0, 0}},
      // Farther away: the base comes under the thumb, and that frame gives no output.
      {"far", {100, -20}, kRest + glm::vec2(100, -20), {0, 0}, {0, 0}, {0, 0}},
  };
  for (const BeginCase& c : cases) {
    SCOPED_TRACE(c.name);
    VisualJoystick& joystick = MakeJoystick();
    Frame();
    Down(kRest + c.offset);
    EXPECT_TRUE(joystick.IsTouching());
    ExpectVec(joystick.m_ContainerTr->m_AnchoredPosition, c.base, "base");
    ExpectVec(joystick.m_DotTr->m_AnchoredPosition, c.knob, "knob");
    ExpectVec(joystick.GetJoystickPosition(), c.position, "position");
    ExpectVec(joystick.GetJoystickDirection(), c.direction, "direction");
    Up(kRest + c.offset);
    world.Destroy(joystick.GetObject());
    Frame();
  }
}

TEST_F(VisualJoystickTest, DraggingBeyondTheAmplitudePullsTheBaseAndReleaseResets) {
  VisualJoystick& joystick = MakeJoystick();
  Frame();
  Down(kRest);
  Move(kRest + glm::vec2(50, 0));
  ExpectVec(joystick.GetJoystickPosition(), {50.f / 70, 0}, "inside");
  ExpectVec(joystick.m_ContainerTr->m_AnchoredPosition, kRest, "base stays while inside");

  Move(kRest + glm::vec2(170, 0));
  // The thumb stays exactly one amplitude from the dragged base.
  ExpectVec(joystick.m_ContainerTr->m_AnchoredPosition, kRest + glm::vec2(100, 0), "dragged base");
  ExpectVec(joystick.m_DotTr->m_AnchoredPosition, {70, 0}, "knob at the rim");
  ExpectVec(joystick.GetJoystickPosition(), {1, 0}, "full tilt");
  ExpectVec(joystick.GetJoystickDirection(), {1, 0}, "direction");

  // Coming back measures from the dragged base, not from the rest position.
  Move(kRest + glm::vec2(100, 35));
  ExpectVec(joystick.GetJoystickPosition(), {0, 0.5f}, "from the dragged base");

  Up(kRest + glm::vec2(100, 35));
  EXPECT_FALSE(joystick.IsTouching());
  ExpectVec(joystick.m_ContainerTr->m_AnchoredPosition, kRest, "base back at rest");
  ExpectVec(joystick.m_DotTr->m_AnchoredPosition, {0, 0}, "knob centred");
  ExpectVec(joystick.GetJoystickPosition(), {0, 0}, "position");
  ExpectVec(joystick.GetJoystickDirection(), {0, 0}, "direction");
}

TEST_F(VisualJoystickTest, PauseOrFocusLossInTheMiddleOfADragReleasesIt) {
  for (bool pause : {true, false}) {
    SCOPED_TRACE(pause ? "pause" : "focus");
    VisualJoystick& joystick = MakeJoystick();
    Frame();
    Down(kRest);
    Move(kRest + glm::vec2(170, 0));
    ASSERT_TRUE(joystick.IsTouching());
    if (pause) world.SendAppPause(true);
    else world.SendAppFocus(false);
    EXPECT_FALSE(joystick.IsTouching());
    ExpectVec(joystick.m_ContainerTr->m_AnchoredPosition, kRest, "base");
    ExpectVec(joystick.GetJoystickPosition(), {0, 0}, "position");
    if (pause) world.SendAppPause(false);
    else world.SendAppFocus(true);
    Frame();
    EXPECT_FALSE(joystick.IsTouching()) << "no stuck touch after coming back";
    Up(kRest + glm::vec2(170, 0));
    world.Destroy(joystick.GetObject());
    Frame();
  }
}

TEST_F(VisualJoystickTest, ZeroAmplitudeGivesNoDirectionAndNoNaN) {
  VisualJoystick& joystick = MakeJoystick(0, 0);
  Frame();
  Down(kRest + glm::vec2(10, 0));
  Move(kRest + glm::vec2(40, 30));
  const glm::vec2 p = joystick.GetJoystickPosition();
  EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
  ExpectVec(p, {0, 0}, "position");
  ExpectVec(joystick.GetJoystickDirection(), {0, 0}, "direction");
}

// A view on the top layer with a button over the joystick's rest position.
class ButtonView : public View<ButtonView> {};

TEST_F(VisualJoystickTest, TouchesOnTheTopViewBelongToTheInterfaceUnlessIgnoredForMovements) {
  for (bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "view ignored for movements" : "view takes touches");
    ButtonView* view = nullptr;
    {
      eng::World::CreationBatch batch(world);
      eng::Object& ui = world.CreateObject("UI");
      ui.AddComponent<UIBinding>();
      eng::Object& panel = world.CreateObject("Panel", &ui);
      panel.AddComponent<eng::ui::Canvas>().m_SortOrder = 10;
      panel.AddComponent<eng::ui::UiRect>();
      panel.AddComponent<eng::ui::HitTester>();
      panel.AddComponent<eng::ui::Fader>();
      view = &panel.AddComponent<ButtonView>();
      view->m_LayerIndex = 1;
      view->m_FadeInDuration = 0;
      view->m_IsIgnoredForMovements = ignored;
      Rect("Button", panel, kRest, {120, 120}).GetObject().AddComponent<eng::ui::UiImage>();
    }
    VisualJoystick& joystick = MakeJoystick();
    Frame();
    view->Show();
    Frames(3);
    Down(kRest + glm::vec2(20, 0));
    EXPECT_EQ(joystick.IsTouching(), ignored);
    Move(kRest + glm::vec2(60, 0));
    EXPECT_EQ(joystick.GetJoystickPosition().x > 0, ignored) << "the whole touch stays with its owner";
    Up(kRest + glm::vec2(60, 0));
    // Outside the button the joystick takes the touch either way.
    Down(kRest + glm::vec2(0, 250));
    EXPECT_TRUE(joystick.IsTouching());
    Up(kRest + glm::vec2(0, 250));
    world.Destroy(*world.Find("UI"));
    world.Destroy(joystick.GetObject());
    Frame();
  }
}

class MapLikeView : public View<MapLikeView> {};

// A map filling the screen puts the joystick away: a drag under way is released, neither the
// finger nor the keys move it while the map shows, and it comes back at rest when the map hides.
// A view that does not hide it (the other panel) leaves it alone.
TEST_F(VisualJoystickTest, AViewThatHidesTheJoystickPutsItAwayWhileShown) {
  MapLikeView* map = nullptr;
  ButtonView* panel = nullptr;
  {
    eng::World::CreationBatch batch(world);
    eng::Object& ui = world.CreateObject("UI");
    ui.AddComponent<UIBinding>();
    eng::Object& mapObject = world.CreateObject("Map", &ui);
    mapObject.AddComponent<eng::ui::Canvas>();
    mapObject.AddComponent<eng::ui::UiRect>();
    mapObject.AddComponent<eng::ui::Fader>();
    map = &mapObject.AddComponent<MapLikeView>();
    map->m_LayerIndex = 5;
    map->m_FadeInDuration = map->m_FadeOutDuration = 0;
    map->m_HidesJoystick = true;
    eng::Object& panelObject = world.CreateObject("Panel", &ui);
    panelObject.AddComponent<eng::ui::Canvas>();
    panelObject.AddComponent<eng::ui::UiRect>();
    panelObject.AddComponent<eng::ui::Fader>();
    panel = &panelObject.AddComponent<ButtonView>();
    panel->m_LayerIndex = 1;
    panel->m_FadeInDuration = panel->m_FadeOutDuration = 0;
  }
  VisualJoystick& joystick = MakeJoystick();
  Frame();
  panel->Show();
  Frame();
  EXPECT_FALSE(joystick.IsHidden()) << "an ordinary panel leaves the joystick shown";
  Down(kRest);
  Move(kRest + glm::vec2(0, 100));
  ASSERT_TRUE(joystick.IsTouching());

  map->Show();
  Frame();
  EXPECT_TRUE(joystick.IsHidden());
  EXPECT_FALSE(joystick.m_ContainerTr->GetObject().ActiveSelf()) << "the base is off the screen";
  EXPECT_FALSE(joystick.IsTouching()) << "the drag under way is let go";
  ExpectVec(joystick.GetJoystickPosition(), {0, 0}, "position while hidden");
  Move(kRest + glm::vec2(60, 0));
  Up(kRest + glm::vec2(60, 0));
  Down(kRest + glm::vec2(30, 0));
  EXPECT_FALSE(joystick.IsTouching()) << "a touch on the map does not steer";
  joystick.SteerByKeys({1, 0});
  Frame();
  ExpectVec(joystick.GetJoystickPosition(), {0, 0}, "keys while hidden");
  Up(kRest + glm::vec2(30, 0));

  map->Hide();
  Frame();
  EXPECT_FALSE(joystick.IsHidden());
  EXPECT_TRUE(joystick.m_ContainerTr->GetObject().ActiveSelf());
  ExpectVec(joystick.m_ContainerTr->m_AnchoredPosition, kRest, "back at rest");
  Down(kRest + glm::vec2(0, 35));
  ExpectVec(joystick.GetJoystickPosition(), {0, 0.5f}, "steers again");
}

TEST(JoystickTilt, AtOrBelowTheThresholdCountsAsStandingStill) {
  struct Case {
    glm::vec2 position;
    bool tilted;
  } const cases[] = {
      {{0, 0}, false}, {{0.01f, 0}, false}, {{0, -0.0099f}, false}, {{0.0102f, 0}, true},
      {{0.008f, 0.008f}, true},  // the length counts, not each axis
      {{1, 0}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InputManager::IsTilted(c.position), c.tilted) << c.position.x << ", " << c.position.y;
}

TEST_F(VisualJoystickTest, TheInputManagerHandsThePlayerTheSceneJoystick) {
  InputManager* input = nullptr;
  {
    eng::World::CreationBatch batch(world);
    input = &world.CreateObject("Input").AddComponent<InputManager>();
  }
  EXPECT_EQ(input->GetJoystickPosition(), glm::vec2(0)) << "no joystick in the scene yet";
  EXPECT_FALSE(input->IsJoystickTilted());
  MakeJoystick();
  Frame();
  Down(kRest);
  Move(kRest + glm::vec2(0, 35));
  ExpectVec(input->GetJoystickPosition(), {0, 0.5f}, "position");
  ExpectVec(input->GetJoystickDirection(), {0, 1}, "direction");
  EXPECT_TRUE(input->IsJoystickTouching());
  EXPECT_TRUE(input->IsJoystickTilted());
}

}  // namespace
}  // namespace game
