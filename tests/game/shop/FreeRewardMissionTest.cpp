// The free-reward mission with the shipped shop: it waits for the daily reward to be claimed and
// points first at the top bar's shop button, then at the claim button.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "game/missions/kinds/GoalStep_GetFreeReward.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/shop/ui/ShopView.h"
#include "tests/game/shop/ShopTestSupport.h"

namespace game {
namespace {

class FreeRewardMissionTest : public testing_support::ShopGameTest {
 protected:
  // The handler is connected before CheckBegin because the step can end inside that call, and the
  // end would otherwise go uncounted.
  GoalStep_GetFreeReward& Begin(const std::string& _Name) {
    auto& step = world.CreateObject(_Name).AddComponent<GoalStep_GetFreeReward>();
    step.m_Wording = "Claim your free gift in the shop";
    step.onStepEnded.Connect([this](GoalStep&) { ++ended; });
    step.CheckBegin();
    return step;
  }
  bool ShopArrow() { return ProgressionView::Instance()->m_TutoArrowShop->ActiveSelf(); }
  bool ClaimArrow() { return ShopView::Instance()->m_TutoArrowDailyRewardButton->ActiveSelf(); }

  // Adds up over the steps begun in one test, so a second step that ends brings it to 2.
  int ended = 0;
};

TEST_F(FreeRewardMissionTest, TheMissionWaitsForTheClaimAndSwapsTheArrowsAsTheShopOpensAndCloses) {
  StartShop();
  ASSERT_TRUE(shop->IsDailyRewardClaimable());
  ASSERT_EQ(IShopFreeReward::Find(), static_cast<IShopFreeReward*>(shop)) << "the shop is the mission's shop";
  Begin("Gift");
  EXPECT_EQ(ended, 0) << "a claimable reward: the mission waits for the claim";
  EXPECT_TRUE(ShopArrow());
  EXPECT_FALSE(ClaimArrow());

  shop->OpenShop();
  // No frame runs between opening or closing and these checks: the arrows must switch inside the
  // OpenShop and CloseShop calls.
  EXPECT_FALSE(ShopArrow());
  EXPECT_TRUE(ClaimArrow());
  shop->CloseShop();
  EXPECT_TRUE(ShopArrow());
  EXPECT_FALSE(ClaimArrow());
  shop->OpenShop();
  Frames(30);  // faded in: its buttons take taps
  EXPECT_TRUE(ClaimArrow());
  EXPECT_EQ(ended, 0);

  ShopView::Instance()->OnClaimDailyReward();
  // The step ends within the claim call, and both arrows go out although the shop has not been
  // closed.
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(ShopArrow());
  EXPECT_FALSE(ClaimArrow());
}

TEST_F(FreeRewardMissionTest, TheMissionEndsAtOnceWhenTheRewardCannotBeClaimedOrTheTutorialIsNotOver) {
  StartShop(/*_TutoDone=*/false);
  Begin("BeforeTheTutorialEnds");
  EXPECT_EQ(ended, 1) << "tutorial not over: done at once";
  EXPECT_FALSE(ShopArrow());

  save->SetTutoDone();
  // Claiming directly on the shop uses up the current reward, so the second step begins with the
  // tutorial done but nothing to claim. That separates this reason for ending at once from the
  // first one.
  shop->OnClaimDailyReward();
  ASSERT_FALSE(shop->IsDailyRewardClaimable());
  Begin("AlreadyClaimed");
  EXPECT_EQ(ended, 2) << "nothing to claim now: done at once";
  EXPECT_FALSE(ShopArrow());
  EXPECT_FALSE(ClaimArrow());
}

}  // namespace
}  // namespace game
