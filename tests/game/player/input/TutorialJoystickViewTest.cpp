// The joystick tutorial's hand: the figure of eight quarter by quarter, repeats until the display
// time is over (always finishing a figure), and the durations that would never end.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Fader.h"
#include "game/player/input/TutorialJoystickView.h"
#include "tests/game/player/input/InputTestSupport.h"

namespace game {
namespace {

// Drives the tutorial hand with frames of fixed length and compares its anchored position with
// points on a figure of eight. MakeView builds a canvas with a fader, the view and its hand,
// taking the length of one figure and the total display time. The tests then run a frame, call
// Show and step time by hand, so the number of frames alone decides where the hand is and when the
// view hides.
class TutorialJoystickViewTest : public testing_support::InputTest {
 protected:
  TutorialJoystickView& MakeView(float moveDuration, int displayDuration) {
    eng::World::CreationBatch batch(world);
    eng::Object& root = world.CreateObject("Tutorial");
    root.AddComponent<eng::ui::Canvas>();
    root.AddComponent<eng::ui::UiRect>();
    root.AddComponent<eng::ui::Fader>();
    auto& view = root.AddComponent<TutorialJoystickView>();
    view.m_Hand.Reset(&Rect("Hand", root, {0, 0}, {50, 50}));
    view.m_MoveDuration = moveDuration;
    view.m_CenterExtent = 60;
    // With extent and radius both 60, the loops are centred at x = -60 and x = 60 and meet in the
    // middle, so the hand spans -120 to 120.
    view.m_Radius = 60;
    view.m_DisplayDuration = displayDuration;
    // Without fades, visibility changes within Show and Hide themselves, which the tests check
    // without running a frame.
    view.m_FadeInDuration = view.m_FadeOutDuration = 0;
    return view;
  }
  glm::vec2 Hand(TutorialJoystickView& view) { return view.m_Hand->m_AnchoredPosition; }
};

TEST_F(TutorialJoystickViewTest, TheHandDrawsAFigureOfEightThroughTheMiddle) {
  // One figure every 0.4 s: two frames of 0.05 s per quarter.
  TutorialJoystickView& view = MakeView(0.4f, 10);
  Frame();
  view.Show();
  struct Step {
    const char* where;
    glm::vec2 hand;
  } const steps[] = {
      {"left end of the left loop", {-120, 0}}, {"top of the left loop", {-60, 60}},
      {"the middle", {0, 0}},                   {"bottom of the right loop", {60, -60}},
      {"right end of the right loop", {120, 0}}, {"top of the right loop", {60, 60}},
      {"the middle again", {0, 0}},             {"bottom of the left loop", {-60, -60}},
      {"back at the start", {-120, 0}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.where);
    EXPECT_NEAR(Hand(view).x, step.hand.x, 1e-3f);
    EXPECT_NEAR(Hand(view).y, step.hand.y, 1e-3f);
    // The frame comes after the checks, so the first step tests the place Show itself gives the
    // hand.
    Frame(0.05f);
  }
  EXPECT_TRUE(view.IsVisible());
  EXPECT_TRUE(view.IsAnimating());
}

TEST_F(TutorialJoystickViewTest, RepeatsWhileTheDisplayTimeLastsAndEndsAfterAWholeFigure) {
  // Figures end at 0.4, 0.8 and 1.2 s; the check before the fourth sees 1.2 >= 1 and hides.
  TutorialJoystickView& view = MakeView(0.4f, 1);
  Frame();
  view.Show();
  // 23 frames make 1.15 s, past the 1 s display time but short of the third figure's end at 1.2 s.
  for (int i = 0; i < 23; ++i) Frame(0.05f);
  EXPECT_TRUE(view.IsVisible()) << "the third figure is still being drawn";
  Frame(0.05f);
  EXPECT_FALSE(view.IsVisible());
  EXPECT_FALSE(view.IsAnimating());
}

TEST_F(TutorialJoystickViewTest, DurationsThatCannotAnimateHideTheViewAtOnce) {
  struct Case {
    const char* name;
    float moveDuration;
    int displayDuration;
  } const cases[] = {{"no display time", 2, 0}, {"no figure duration", 0, 5}, {"negative figure duration", -1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TutorialJoystickView& view = MakeView(c.moveDuration, c.displayDuration);
    Frame();
    view.Show();
    EXPECT_FALSE(view.IsVisible());
    Frame();
    EXPECT_FALSE(view.IsAnimating());
    // Each case builds its own view, so the old one goes first; its reference must not be used
    // after this.
    world.Destroy(view.GetObject());
    Frame();
  }
}

TEST_F(TutorialJoystickViewTest, HidingFromOutsideStopsTheHand) {
  TutorialJoystickView& view = MakeView(0.4f, 10);
  Frame();
  view.Show();
  Frame(0.05f);
  view.Hide();
  const glm::vec2 at = Hand(view);
  // 0.3 s after Show a running hand would be back at the middle, so an unchanged position proves
  // that it stopped.
  Frames(5, 0.05f);
  EXPECT_FALSE(view.IsAnimating());
  EXPECT_EQ(Hand(view), at);
}

}  // namespace
}  // namespace game
