/*
 * Drives a bubble spot's paid level from payment through its countdown to the claim that inflates
 * it, under a clock the tests move by hand. The fixture turns the timers on, builds a spot and
 * pays level 0. The tests then advance the clock and run a frame before they look at the widget,
 * so its text and button follow the new time. Restarting stores the save, destroys the spot with
 * its planet and builds it again under the same name, which ties it to its saved payment. The
 * claim button is also tested alone, on a widget without a spot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/Template.h"
#include "engine/device/TimeSpan.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/world/bubbles/BubbleSpot.h"
#include "game/world/bubbles/BubbleSpotTimer.h"
#include "tests/game/world/bubbles/BubbleSpotTestSupport.h"

namespace game {
namespace {

using eng::device::TimeSpan;
using testing_support::BubbleSpotTest;

TEST(BubbleSpotTimerFormat, ShowsHoursMinutesAndSecondsOfTheRemainingTime) {
  struct Case {
    TimeSpan remaining;
    const char* shown;
  };
  // The fraction of a second is dropped, not rounded: 45296.9 seconds is 12 h 34 min 56.9 s and
  // shows 56. A negative time shows as zero.
  const Case cases[] = {
      {TimeSpan::FromParts(0, 0, 59, 59), "00:59:59"},
      {TimeSpan::FromParts(1, 1, 0, 0), "01:00:00"},  // whole days are not shown
      {TimeSpan::FromSeconds(12 * 3600 + 34 * 60 + 56.9), "12:34:56"},
      {TimeSpan(), "00:00:00"},
      {TimeSpan::FromSeconds(-5), "00:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(BubbleSpot::FormatRemainingTime(c.remaining), c.shown);
}

class BubbleSpotCountdownTest : public BubbleSpotTest {
 protected:
  // The tests pay only level 0, so 60 minutes is the period they count from. The second level is
  // there to become payable after the claim.
  const std::vector<LevelSetup> m_Levels = {{.radius = 4, .minutes = 60}, {.radius = 8, .minutes = 30}};

  // A covered spot on planet 1 with countdowns on; its first level is paid now.
  BubbleSpot& PaidSpot(const std::string& name) {
    TurnTimersOn(true);
    BubbleSpot& spot = MakeSpot(name, m_Levels);
    spot.Init(true);
    Frame();
    // Pay asserts that the level's need is enabled, so Init and a frame have to come first.
    Pay(spot, 0);
    return spot;
  }
  // The same spot after the game was closed and started again.
  BubbleSpot& Reopen(const std::string& name) {
    // Nothing is paid here: a running countdown can come only from what was saved under this name.
    BubbleSpot& spot = MakeSpot(name, m_Levels);
    spot.Init(true);
    Frame();
    return spot;
  }
};

TEST_F(BubbleSpotCountdownTest, APaidLevelWaitsForItsCountdownAndIsClaimedWithTheButton) {
  BubbleSpot& spot = PaidSpot("Timed");
  BubbleSpotTimer* timer = spot.GetTimerUI();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(spot.IsInflatePending());
  EXPECT_FALSE(spot.IsInflated()) << "nothing inflates before the claim";
  EXPECT_FALSE(Need(spot, 0).IsEnabled());
  EXPECT_TRUE(timer->IsShown());
  EXPECT_FALSE(timer->IsInflateButtonAvailable());
  EXPECT_EQ(timer->GetInflateBubbleTimer(), "01:00:00");

  // 59:30 of the 60:00 has passed, which leaves 30 seconds, so the button must still be locked.
  clock->Advance(TimeSpan::FromMinutes(59) + TimeSpan::FromSeconds(30));
  Frame();
  EXPECT_EQ(timer->GetInflateBubbleTimer(), "00:00:30");
  EXPECT_FALSE(timer->IsInflateButtonAvailable());
  clock->Advance(TimeSpan::FromSeconds(30));
  Frame();
  EXPECT_TRUE(timer->IsInflateButtonAvailable());
  // Pending covers only the wait. Between the end of the countdown and the click the spot is
  // neither pending nor inflated.
  EXPECT_FALSE(spot.IsInflatePending());

  timer->m_InflateButton->Click();
  EXPECT_TRUE(spot.IsInflated());
  EXPECT_FALSE(timer->IsShown());
  EXPECT_EQ(SavedState("Timed"), 1);
  EXPECT_TRUE(Need(spot, 1).IsEnabled()) << "the next level is payable";
}

TEST_F(BubbleSpotCountdownTest, TheCountdownRunsOnTheDeviceClockWhileTheGameIsClosed) {
  struct Case {
    const char* name;
    TimeSpan clockChange;  // while the game was closed
    TimeSpan remaining;    // at the next start
  };
  const TimeSpan hour = TimeSpan::FromMinutes(60);
  // The expected time is the 60 minute period minus the clock change, held between zero and the
  // period: 60 - 10 = 50, 60 - 61 gives 0, and two hours back would give 180 but stays at 60.
  const Case cases[] = {
      {"NoChange", TimeSpan(), hour},
      {"Forward", TimeSpan::FromMinutes(10), TimeSpan::FromMinutes(50)},
      {"PastThePeriod", TimeSpan::FromMinutes(61), TimeSpan()},
      {"FarForward", TimeSpan::FromDays(3650), TimeSpan()},
      {"Back", -TimeSpan::FromHours(2), hour},  // never longer than the period
      {"FarBack", -TimeSpan::FromDays(20000), hour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto paidAt = clock->Now();
    PaidSpot(c.name);
    // This destroys the spot just paid, so the reference from PaidSpot is dropped and Reopen
    // supplies a new one. The clock moves only afterwards, while no spot exists to see it.
    Restart();
    clock->Advance(c.clockChange);
    BubbleSpot& spot = Reopen(c.name);
    BubbleSpotTimer* timer = spot.GetTimerUI();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->IsShown()) << "the countdown is shown again";
    EXPECT_EQ(spot.GetRemainingTime(), c.remaining);
    const bool claimable = c.remaining <= TimeSpan();
    EXPECT_EQ(timer->IsInflateButtonAvailable(), claimable);
    EXPECT_EQ(spot.CanBeInflated(), claimable);
    EXPECT_FALSE(spot.IsInflated());

    // From here the countdown takes at most the rest of its period, whatever the clock did.
    clock->Advance(c.remaining - TimeSpan::FromSeconds(1));
    Frame();
    // With 50 minutes left, 49:59 have now passed and the button is still locked. With nothing
    // left, the clock has gone back one second, and a finished countdown must stay claimable.
    EXPECT_EQ(timer->IsInflateButtonAvailable(), claimable);
    clock->Advance(TimeSpan::FromSeconds(1));
    Frame();
    EXPECT_TRUE(timer->IsInflateButtonAvailable());
    timer->OnButtonClicked();
    EXPECT_TRUE(spot.IsInflated());
    EXPECT_EQ(SavedState(c.name), 1);

    Restart();
    // Puts the clock back after the spot is gone, so a jump of years does not carry over into the
    // next case.
    clock->Set(paidAt);
  }
}

TEST_F(BubbleSpotCountdownTest, WithoutAWidgetALevelIsClaimedWhenItsCountdownEnds) {
  TurnTimersOn(true);
  BubbleSpot& spot = MakeSpot("Bare", m_Levels);
  // MakeSpot has set the template, so it is cleared before Init to get a spot with no button to
  // claim with.
  spot.m_TimerUITemplate = nullptr;
  spot.Init(true);
  Frame();
  Pay(spot, 0);
  Frame();
  EXPECT_FALSE(spot.IsInflated());
  clock->Advance(TimeSpan::FromMinutes(60));
  Frame();
  EXPECT_TRUE(spot.IsInflated()) << "a paid level is never stranded";
}

TEST_F(BubbleSpotCountdownTest, CountdownsAreOnlyForThePlanetsTheirSwitchesName) {
  struct Case {
    int planet;
    const char* remote;
    bool timers;
  };
  // Row four expects no timers on planet 1 although row one switched them on there, so the values
  // installed for a case must replace the earlier ones.
  const Case cases[] = {{1, "B_OFFLINE_TIMER_BUBBLES_P1=true", true},  {2, "B_OFFLINE_TIMER_BUBBLES_P1=true", false},
                        {2, "B_OFFLINE_TIMER_BUBBLES_P2=true", true},  {1, "B_OFFLINE_TIMER_BUBBLES_P2=true", false},
                        {3, "B_OFFLINE_TIMER_BUBBLES_P1=true", false}, {3, "B_OFFLINE_TIMER_BUBBLES_P2=true", false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.planet) + " " + c.remote);
    InstallServices({c.remote});
    Frame();
    m_Save->SaveToPlayerCache(SaveManager::c_LevelSaveKey, std::int32_t{c.planet});
    BubbleSpot& spot = MakeSpot("Planet" + std::to_string(n++), m_Levels);
    EXPECT_EQ(spot.UsesBubbleTimer(), c.timers);
  }
}

TEST_F(BubbleSpotTest, TheClaimButtonIsUsableOnlyWhenAvailableAndThePlayerIsFree) {
  eng::Object* object = world.Instantiate(*m_TimerTemplate);
  ASSERT_NE(object, nullptr);
  BubbleSpotTimer& timer = *object->GetComponent<BubbleSpotTimer>();
  int claims = 0;
  timer.onInflateButton.Connect([&] { ++claims; });
  eng::Object& claim = *timer.m_ClaimContainer;
  eng::Object& countdown = *timer.m_TimerContainer;

  struct Case {
    bool available, blocked;
  };
  // One widget goes through all the states in turn. The last row repeats the second to show that
  // the button recovers after being blocked and unavailable.
  for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}, Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(std::string(c.available ? "available" : "unavailable") + (c.blocked ? ", blocked" : ""));
    timer.OnPlayerBlocked(c.blocked);
    timer.SetInflateButtonAvailable(c.available);
    EXPECT_EQ(claim.ActiveSelf(), c.available);
    EXPECT_EQ(countdown.ActiveSelf(), !c.available);
    // The sprite follows availability alone: an available but blocked button still shows "pill"
    // while it ignores clicks.
    EXPECT_EQ(timer.m_ButtonImage->GetSprite(), c.available ? "pill" : "rounded");
    EXPECT_EQ(timer.m_InflateButton->IsInteractable(), c.available && !c.blocked);
    const int before = claims;
    timer.m_InflateButton->Click();
    EXPECT_EQ(claims - before, c.available && !c.blocked ? 1 : 0);
  }

  // It keeps its designed size on screen when the camera zooms.
  const glm::vec3 base(1);  // the template's own scale
  timer.OnZoomFactorChanged(3);
  EXPECT_EQ(object->GetTransform().LocalScale(), base * 3.f);
  // Going from 3 to 1 must give the base scale again, so the factor applies to the designed size
  // and does not multiply the current one.
  timer.OnZoomFactorChanged(1);
  EXPECT_EQ(object->GetTransform().LocalScale(), base);
}

}  // namespace
}  // namespace game
