/*
 * Builds the bubble spot from the shipped data and plays it through its first level, once
 * inflating directly and once with the offline timer on. The fixture loads the data library into
 * the test world, and MakeSpot opens the save, creates a level and instantiates the template under
 * it. Each test then revives the spot before filling its first need, because the need must be
 * enabled to be paid. Log capture starts before the spot is built, so an error logged during
 * construction also fails the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "game/world/bubbles/BubbleSpot.h"
#include "game/world/bubbles/BubbleSpotTimer.h"
#include "game/world/bubbles/Circle.h"
#include "game/world/level/Level.h"
#include "game/economy/needs/DisplayNeedCompletion.h"
#include "game/economy/needs/NeedCurrency.h"
#include "tests/game/save/SaveTestSupport.h"

namespace game {
namespace {

// The shipped bubble spot, built from the game's data: every level is wired to its own need, and
// paying the first one inflates a bubble from the shipped circle, with the shipped ring and widget.
class BubbleSpotContentTest : public testing_support::SaveTest {
 protected:
  // A constructor can't use the ASSERT macros, which return from the function, so a failed load is
  // reported with the library's own error list and the test carries on.
  BubbleSpotContentTest() {
    EXPECT_TRUE(library.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << library.Errors().ToString();
    library.Install(world);
  }

  // Returns a reference, so the checks inside are EXPECT and not ASSERT, which works only in
  // functions returning void. The spot becomes a child of the level object.
  BubbleSpot& MakeSpot() {
    Open();
    m_Level = &world.CreateObject("Level").AddComponent<Level>();
    const eng::Template* spotTemplate = library.FindTemplate("bubble_spot");
    EXPECT_NE(spotTemplate, nullptr);
    eng::Object* object =
        world.Instantiate(*spotTemplate, glm::vec3(5, 0, 2), glm::quat(1, 0, 0, 0), &m_Level->GetObject());
    EXPECT_NE(object, nullptr);
    object->SetName("CenterBubble");
    return *object->GetComponent<BubbleSpot>();
  }

  eng::DataLibrary library;
  // Set by MakeSpot and null until then; the component belongs to its world object.
  Level* m_Level = nullptr;
};

TEST_F(BubbleSpotContentTest, TheShippedSpotInflatesLevelByLevelToLargerBubbles) {
  eng::LogCapture captured;
  BubbleSpot& spot = MakeSpot();
  ASSERT_GE(spot.GetLevelCount(), 2);
  float previousRadius = 0;
  for (int i = 0; i < spot.GetLevelCount(); ++i) {
    const BubbleSpot::SpotLevel& level = spot.m_Levels[static_cast<std::size_t>(i)];
    ASSERT_TRUE(level.m_NeedCurrency) << "level " << i;
    EXPECT_EQ(level.m_NeedCurrency->GetObject().Parent(), &spot.GetObject());
    EXPECT_TRUE(level.m_NeedCurrency->m_SaveWithParent) << "need names repeat from spot to spot";
    // The comparison starts from 0, so the first level must have a positive radius and each later
    // one must exceed the level before it.
    EXPECT_GT(level.m_InflateRadius, previousRadius) << "each level is larger";
    previousRadius = level.m_InflateRadius;
    // Compares each need with those of all earlier levels, so two levels wired to the same need
    // are caught.
    for (int j = 0; j < i; ++j)
      EXPECT_NE(spot.m_Levels[static_cast<std::size_t>(j)].m_NeedCurrency.Get(), level.m_NeedCurrency.Get());
  }
  EXPECT_TRUE(spot.m_NormalModel->ActiveSelf());
  EXPECT_FALSE(spot.m_TouchedModel->ActiveSelf());

  Frame();
  spot.Revive(false);
  NeedCurrency& first = *spot.m_Levels[0].m_NeedCurrency;
  ASSERT_TRUE(first.IsEnabled());
  ASSERT_NE(spot.GetDisplayNeedCompletion(), nullptr) << "the shipped ring";
  // The counts are set directly, without a player or carried resources. CheckValidated must
  // follow, since it is the call that makes the need notice it is full.
  for (NeedCurrency::Need& need : first.m_Needs) need.SetGivenCount(need.GetTotalCount());
  first.CheckValidated();
  // 60 steps of 0.1 add up to 6 seconds, which leaves the circle time to reach its exact final
  // radius.
  Frames(60, 0.1f);
  ASSERT_NE(spot.GetCircle(), nullptr);
  EXPECT_EQ(spot.GetCircle()->GetRadius(), spot.m_Levels[0].m_InflateRadius);
  EXPECT_TRUE(spot.m_TouchedModel->ActiveSelf());
  EXPECT_TRUE(spot.m_Levels[1].m_NeedCurrency->IsEnabled());
  EXPECT_EQ(captured.Count(eng::LogLevel::Error), 0);
}

TEST_F(BubbleSpotContentTest, TheShippedWidgetShowsTheCountdownAndThenTheClaimButton) {
  // With this flag a paid level starts a countdown and waits for a claim, where the test above
  // inflates without one.
  InstallServices({"B_OFFLINE_TIMER_BUBBLES_P1=true"});
  Frame();
  eng::LogCapture captured;
  BubbleSpot& spot = MakeSpot();
  Frame();
  spot.Revive(false);
  NeedCurrency& first = *spot.m_Levels[0].m_NeedCurrency;
  for (NeedCurrency::Need& need : first.m_Needs) need.SetGivenCount(need.GetTotalCount());
  first.CheckValidated();
  BubbleSpotTimer* timer = spot.GetTimerUI();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->IsShown());
  EXPECT_TRUE(timer->m_TimerContainer->ActiveSelf());
  EXPECT_FALSE(timer->m_ClaimContainer->ActiveSelf());

  // The wait is read from the shipped level, so a change to its minutes in the data doesn't break
  // the test. The frame after it lets the widget swap the countdown for the claim button.
  clock->Advance(eng::device::TimeSpan::FromMinutes(spot.m_Levels[0].m_ExpendTimerInMinutes));
  Frame();
  EXPECT_TRUE(timer->m_ClaimContainer->ActiveSelf());
  timer->m_InflateButton->Click();
  EXPECT_TRUE(spot.IsInflated());
  EXPECT_EQ(captured.Count(eng::LogLevel::Error), 0);
}

}  // namespace
}  // namespace game
