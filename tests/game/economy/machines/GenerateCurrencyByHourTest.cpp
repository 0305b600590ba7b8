/*
 * Checks a machine that fills up over four hours of clock time and then pays a batch of gold on a
 * claim. Its progress comes from a start time kept in the save, compared with the test clock.
 * Running frames does not move that clock: tests step it with Advance, and use RunSeconds for
 * units in flight.
 */
#include "game/economy/machines/GenerateCurrencyByHour.h"

#include <gtest/gtest.h>

#include "engine/device/TimeSpan.h"
#include "tests/game/economy/machines/MachineTestSupport.h"

namespace game {
namespace {

using eng::device::DateTime;
using eng::device::TimeSpan;

class GenerateCurrencyByHourTest : public testing_support::MachineTest {
 protected:
  // Writes the start of the filling straight into the save. Call it after MakeHourly, which gives
  // the object, and before Working, whose first frame brings the machine up.
  void SetStart(const GenerateCurrencyByHour& mine, DateTime start) {
    Save().SetObjectTime("HourlyExtractor", mine.GetObject(), false, start);
  }
  int Gold() const { return stack->GetCurrencyCount(*gold); }
};

TEST_F(GenerateCurrencyByHourTest, UnlockingStartsTheFillingAndItIsClaimableExactlyAtThePeriod) {
  GenerateCurrencyByHour& mine = MakeHourly();
  Frame();
  mine.m_Revivable->Revive(false);
  for (int i = 0; i < 5; ++i) mine.m_NeedCurrency->GiveCurrency(Unit(wood, {3, 0, 0}), 1);
  RunSeconds(1.5f);
  ASSERT_TRUE(mine.IsUnlocked());
  EXPECT_EQ(mine.GetRemainingTime(), TimeSpan::FromHours(4));
  EXPECT_FALSE(mine.IsFull());
  EXPECT_EQ(mine.GetUI()->GetTimerText(), "04:00:00");
  // The number is the batch of level 0, set into the format of the fixture's widget.
  EXPECT_EQ(mine.GetUI()->GetWording(), "+20 gold");
  EXPECT_EQ(mine.GetQuantityGenerated(), 20);
  // Stops one second short of the period, to show that the machine is full at four hours and not
  // before.
  clock->Advance(TimeSpan::FromHours(4) - TimeSpan::FromSeconds(1));
  Frame();
  EXPECT_FALSE(mine.IsFull());
  EXPECT_EQ(mine.GetUI()->GetTimerText(), "00:00:01");
  clock->Advance(TimeSpan::FromSeconds(1));
  Frame();
  EXPECT_TRUE(mine.IsFull());
  EXPECT_TRUE(mine.GetUI()->IsButtonEnabled());
}

TEST_F(GenerateCurrencyByHourTest, AClaimPaysOnceAndRestartsTheFilling) {
  GenerateCurrencyByHour& mine = MakeHourly();
  SetStart(mine, clock->Now() - TimeSpan::FromHours(5));  // saved five hours back: claimable at once
  Working(mine);
  Frame();
  ASSERT_TRUE(mine.IsFull());
  mine.OnClaimButton();
  // The first claim restarts the filling, so the second finds the machine not full and pays
  // nothing.
  mine.OnClaimButton();
  RunSeconds(2);
  EXPECT_EQ(Gold(), 20);
  EXPECT_FALSE(mine.IsFull());
  EXPECT_EQ(mine.GetRemainingTime(), TimeSpan::FromHours(4));
  clock->Advance(TimeSpan::FromHours(3));
  Frame();
  mine.OnClaimButton();  // not full yet
  EXPECT_EQ(Gold(), 20);
}

TEST_F(GenerateCurrencyByHourTest, AStartInTheFutureShowsAtMostThePeriod) {
  GenerateCurrencyByHour& mine = MakeHourly();
  SetStart(mine, clock->Now() + TimeSpan::FromDays(40));
  Working(mine);
  Frame();
  EXPECT_FALSE(mine.IsFull());
  // Counted plainly, the wait would be 40 days and 4 hours; it is held to the period of 4 hours.
  EXPECT_EQ(mine.GetRemainingTime(), TimeSpan::FromHours(4));
  EXPECT_EQ(mine.GetUI()->GetTimerText(), "04:00:00");
}

TEST_F(GenerateCurrencyByHourTest, AProductionBonusHalvesTheWaitWhenItStartsAndWhenItEnds) {
  GenerateCurrencyByHour& mine = MakeHourly();
  SetStart(mine, clock->Now());
  Working(mine);
  mine.OnBonusActivated("ProductionTimed", 0.5f, true);
  EXPECT_EQ(mine.GetRemainingTime(), TimeSpan::FromHours(2));
  // A bonus of another name leaves the wait as it is.
  mine.OnBonusActivated("Hoverboard", 0.5f, false);
  EXPECT_EQ(mine.GetRemainingTime(), TimeSpan::FromHours(2));
  // The end of the bonus cuts the remaining time once more, from 2 hours to 1; it does not give
  // back what the start took off.
  mine.OnBonusActivated("ProductionTimed", 0.5f, false);
  EXPECT_EQ(mine.GetRemainingTime(), TimeSpan::FromHours(1));
}

TEST_F(GenerateCurrencyByHourTest, ALevelUpGrowsTheBatchAndAStartedMachineIsFullAfterARestart) {
  GenerateCurrencyByHour& mine = MakeHourly();
  SetStart(mine, clock->Now());
  Working(mine);
  // With the 50 the player starts with, this makes 200, the exact price of level 1.
  stack->GiveCurrency(*money, 150);
  mine.OnUpgradeButton();
  EXPECT_EQ(mine.GetLevel(), 1);
  EXPECT_EQ(mine.GetQuantityGenerated(), 30);
  EXPECT_EQ(Money(), 0);
  EXPECT_FALSE(mine.IsUpgradeShown());
  Destroy(mine);
  // Six hours pass while no machine exists; the saved start time alone makes the new one full.
  clock->Advance(TimeSpan::FromHours(6));
  Restart();
  GenerateCurrencyByHour& again = MakeHourly();
  Frame();
  again.m_Revivable->Revive(true);
  Frame();
  EXPECT_TRUE(again.IsFull());
  EXPECT_TRUE(again.GetUI()->IsButtonEnabled());
  again.OnClaimButton();
  RunSeconds(2);
  // The claim pays 30, so the level came back from the save along with the start time.
  EXPECT_EQ(Gold(), 30);
}

}  // namespace
}  // namespace game
