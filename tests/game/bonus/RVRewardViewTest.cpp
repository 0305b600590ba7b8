/*
 * Shows the ticket gift, claims it once and checks the ticket count and that the view has gone.
 */
#include "game/bonus/RVRewardView.h"

#include "engine/core/World.h"
#include "tests/game/economy/upgrades/UpgradeTestSupport.h"

namespace game {
namespace {

// The ticket gift gives the astronaut one ticket per claim and closes.
class RVRewardViewTest : public testing_support::UpgradeTest {};

TEST_F(RVRewardViewTest, AClaimGivesOneTicketAndCloses) {
  RVRewardView* view = nullptr;
  {
    // The ticket and the fade times are set inside the batch, before the view's creation hook
    // runs.
    eng::World::CreationBatch batch(world);
    view = &world.CreateObject("RVRewardView").AddComponent<RVRewardView>();
    view->m_RVTicket = ticket;
    // Without fades, two frames are enough for the view to show or to close.
    view->m_FadeInDuration = view->m_FadeOutDuration = 0;
  }
  view->Show();
  Frames(2);
  const int before = stack->GetCurrencyCount(*ticket);
  view->ClaimRVTicket();
  EXPECT_EQ(stack->GetCurrencyCount(*ticket), before + 1);
  Frames(2);
  EXPECT_FALSE(view->IsVisible());
}

}  // namespace
}  // namespace game
