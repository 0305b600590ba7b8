// The daily reward on the shipped planet: the cycle, the timer, the badge and clock changes.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/shop/daily/DailyReward.h"
#include "game/shop/daily/DailyRewardData.h"
#include "game/shop/ui/ShopView.h"
#include "tests/game/shop/ShopTestSupport.h"

namespace game {
namespace {

using eng::device::TimeSpan;

// Starts each test with the shop open and its reward strip ready to tap; the check for seven
// rewards guards the wrap and modulo numbers used below.
class DailyRewardTest : public testing_support::ShopGameTest {
 protected:
  void SetUp() override {
    ShopGameTest::SetUp();
    StartShop();
    daily = shop->m_DailyRewardData;
    ASSERT_NE(daily, nullptr);
    ASSERT_EQ(daily->m_Rewards.size(), 7u);
    view = ShopView::Instance();
    shop->OpenShop();
    Frames(30);  // faded in: its buttons take taps
  }
  bool Badge() { return ProgressionView::Instance()->m_FreeItemAvailable->ActiveSelf(); }
  DailyRewardState Cell(int _Index) { return view->m_DailyRewards[static_cast<std::size_t>(_Index)]->GetState(); }

  const DailyRewardData* daily = nullptr;
  ShopView* view = nullptr;
};

TEST_F(DailyRewardTest, TheFirstRunIsClaimableAndAClaimStartsTheTimer) {
  EXPECT_TRUE(shop->IsDailyRewardClaimable());
  EXPECT_TRUE(Badge());
  EXPECT_EQ(Cell(0), DailyRewardState::CLAIMABLE);
  EXPECT_EQ(Cell(1), DailyRewardState::NEXT);
  const int money = Money();
  int claims = 0;
  auto counter = shop->onDailyRewardClaimed.Connect([&claims] { ++claims; });
  // Two claim events before the strip is redrawn: one claim.
  view->OnClaimDailyReward();
  view->OnClaimDailyReward();
  EXPECT_EQ(claims, 1);
  EXPECT_EQ(Money(), money + 100);
  EXPECT_EQ(save->GetDailyRewardIndex(), 1);
  Frames(2);
  EXPECT_FALSE(Badge());
  EXPECT_EQ(Cell(0), DailyRewardState::TAKEN);
  EXPECT_EQ(Cell(1), DailyRewardState::WAITING);
  EXPECT_FALSE(view->m_DailyRewardClaimButton->IsInteractable());
  // The two frames above leave the full period on the display; a one second Advance of the clock
  // is what moves it.
  EXPECT_EQ(view->m_DailyRewardTimerText->GetText(), "24:00:00");
  Advance(TimeSpan::FromSeconds(1));
  Frames(1);
  EXPECT_EQ(view->m_DailyRewardTimerText->GetText(), "23:59:59");
  EXPECT_EQ(StoredPlayerValue("DailyReward"), 1);
}

TEST_F(DailyRewardTest, OnePeriodLaterTheNextDayIsClaimableAndThreeDaysGiveOneClaim) {
  shop->OnClaimDailyReward();
  // 23.9 hours leave six minutes to wait; the extra 0.1 completes 24, and reaching the period
  // exactly is enough.
  Advance(TimeSpan::FromHours(23.9));
  Frames(1);
  EXPECT_FALSE(shop->IsDailyRewardClaimable());
  Advance(TimeSpan::FromHours(0.1));
  Frames(1);
  EXPECT_TRUE(shop->IsDailyRewardClaimable());
  EXPECT_TRUE(Badge());
  EXPECT_EQ(Cell(1), DailyRewardState::CLAIMABLE);  // redrawn on the frame it became claimable
  EXPECT_TRUE(view->m_DailyRewardClaimButton->IsInteractable());
  shop->OnClaimDailyReward();
  // Missed days do not pile up. The index goes 1, 2, then 3 with the first claim after the gap,
  // and the last call is refused because that claim restarted the timer.
  Advance(TimeSpan::FromDays(3));
  Frames(1);
  shop->OnClaimDailyReward();
  shop->OnClaimDailyReward();
  EXPECT_EQ(save->GetDailyRewardIndex(), 3);
}

TEST_F(DailyRewardTest, TheSeventhClaimWrapsToTheFirstDay) {
  // The index runs 0 to 6 and the seventh claim brings it back to 0. The clock also advances after
  // that claim, so the first day is claimable again at the end.
  for (int day = 0; day < 7; ++day) {
    ASSERT_TRUE(shop->IsDailyRewardClaimable()) << day;
    shop->OnClaimDailyReward();
    Advance(TimeSpan::FromHours(24));
    Frames(1);
  }
  EXPECT_EQ(save->GetDailyRewardIndex(), 0);
  shop->OpenShop();
  Frames(1);
  EXPECT_EQ(Cell(0), DailyRewardState::CLAIMABLE);
  // The new cycle forgets the old one: the other six days show NEXT, not TAKEN.
  for (int i = 1; i < 7; ++i) EXPECT_EQ(Cell(i), DailyRewardState::NEXT);
}

TEST_F(DailyRewardTest, AClockSetBackNeverStretchesTheWait) {
  shop->OnClaimDailyReward();
  // The saved claim now lies 48 hours in the future. A plain subtraction would give 24 + 48 = 72
  // hours to wait; the remaining time is capped at one period and progress stays at 0.
  Advance(TimeSpan::FromHours(-48));
  Frames(1);
  EXPECT_FALSE(shop->IsDailyRewardClaimable());
  EXPECT_EQ(daily->GetRemainingTime().Ticks(), TimeSpan::FromHours(24).Ticks());
  EXPECT_FLOAT_EQ(daily->GetProgression(), 0);
  EXPECT_EQ(view->m_DailyRewardTimerText->GetText(), "24:00:00");
}

TEST_F(DailyRewardTest, ASavedIndexOutOfRangeOrAnUnreadableTimeIsClamped) {
  save->SaveToPlayerCache("DailyReward", std::int32_t{23});
  // A time that cannot be parsed counts as no wait, so the reward is claimable. Index 23 is read
  // as 23 % 7 = 2, and the claim then stores 3, not 24.
  save->SaveToPlayerCache("DailyReward_LastDateTime", std::string("yesterday"));
  EXPECT_EQ(daily->GetRewardIndex(), 23 % 7);
  EXPECT_TRUE(shop->IsDailyRewardClaimable());
  shop->OnClaimDailyReward();
  EXPECT_EQ(save->GetDailyRewardIndex(), 3);
  EXPECT_FALSE(shop->IsDailyRewardClaimable());
}

}  // namespace
}  // namespace game
