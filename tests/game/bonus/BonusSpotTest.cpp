/*
 * Follows a chest from its spot through the button, the advert and the payment, and back to the
 * spot. The fixture creates the bonus and advert managers first and the spot last, once the game
 * phase is reached and the tickets are gone. A press on the pickup is paid by a ticket or else by
 * a video, whose scripted outcome decides about the wood. A chest that was taken leaves the spot
 * waiting for its delay.
 */
#include "game/bonus/BonusSpot.h"

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/ads/AdManager.h"
#include "game/bonus/BonusManager.h"
#include "game/bonus/RVBonus_Chest.h"
#include "game/bonus/RVBonusData_Chest.h"
#include "game/framework/FSMManager.h"
#include "tests/game/economy/upgrades/UpgradeTestSupport.h"

namespace game {
namespace {

using services::AdOutcome;

// A wood chest on a spot of its own, paid through the advert controller and the scripted adverts
// of the local services; the spot offers it again 3 s after it was taken.
class BonusSpotTest : public testing_support::UpgradeTest {
 protected:
  void BeforePlayer() override {
    // Set before the managers and the spot exist, so that whichever of them reads the delay finds
    // 3 s.
    InstallServices({"F_RV_SPOT_DELAY=3"});
    eng::DataErrors errors;
    pickup = library.AddTemplate("chest", R"({"name": "Chest", "components": [{"type": "RVBonus_Chest"}]})", errors);
    ASSERT_TRUE(pickup) << errors.ToString();
    chest.m_BonusKey = "Chest";
    chest.m_RVName = "RVChestWood";
    chest.m_CurrencyData = wood;
    chest.m_Template = pickup;
    manager = &world.CreateObject("BonusManager").AddComponent<BonusManager>();
    ads = &world.CreateObject("AdManager").AddComponent<AdManager>();
  }
  void SetUp() override {
    UpgradeTest::SetUp();
    FSMManager::onGamePhaseChanged.Emit(GamePhase::INITIALIZE, GamePhase::LOADING);
    FSMManager::onGamePhaseChanged.Emit(GamePhase::START_TRANSITION, GamePhase::GAME);
    stack->SpendCurrency(*ticket, stack->GetCurrencyCount(*ticket));  // no ticket: a video pays
    {
      eng::World::CreationBatch batch(world);  // the field is set before the spot's creation hook
      spot = &world.CreateObject("BonusSpot_Wood").AddComponent<BonusSpot>();
      spot->m_Data = &chest;
    }
    Frames(2);
  }
  // Null when the spot holds nothing, since a dynamic_cast of null gives null. The tests use it to
  // ask whether a chest is on offer, and must ask again after each change, as a chest that was
  // taken is gone.
  RVBonus* Pickup() const { return dynamic_cast<RVBonus*>(spot->GetBonus()); }
  int Wood() const { return stack->GetCurrencyCount(*wood); }

  const eng::Template* pickup = nullptr;
  RVBonusData_Chest chest;
  BonusManager* manager = nullptr;
  AdManager* ads = nullptr;
  BonusSpot* spot = nullptr;
};

TEST_F(BonusSpotTest, AClosedVideoPaysNothingAWatchedOnePaysOnceAndTheSpotOffersAgain) {
  ASSERT_TRUE(Pickup());
  const int reward = wood->GetChestReward();
  adPresenter->QueueOutcome(AdOutcome::ClosedEarly);
  Pickup()->OnButton();
  Frames(3);
  EXPECT_EQ(Wood(), 0);
  ASSERT_TRUE(Pickup()) << "closed early: the chest stays";

  adPresenter->QueueOutcome(AdOutcome::Finished);
  Frames(1);  // a new frame: a new tap
  Pickup()->OnButton();
  Frames(3);
  EXPECT_EQ(Wood(), reward);
  EXPECT_FALSE(Pickup());
  EXPECT_TRUE(spot->IsWaiting());
  RunSeconds(2);
  EXPECT_FALSE(Pickup()) << "the spot waits its delay";
  // The 3 frames and 2 s so far are about 2.05 s, short of the delay; 1.2 s more makes 3.25 s and
  // passes it.
  RunSeconds(1.2f);
  ASSERT_TRUE(Pickup()) << "and offers the chest again";
  // A chest offered again is not yet paid for, so the wood stays at one reward.
  EXPECT_EQ(Wood(), reward);
}

TEST_F(BonusSpotTest, AVideoWatchedAfterThePickupWentStillPaysOnce) {
  const int reward = wood->GetChestReward();
  // Keeps the video open, so that the pickup can be destroyed between the request and its outcome.
  adPresenter->SetHolding(true);
  Pickup()->OnButton();
  Frames(1);
  world.Destroy(Pickup()->GetObject());  // withdrawn while the video plays
  Frames(1);
  ASSERT_TRUE(adPresenter->Complete(AdOutcome::Finished));
  Frames(3);
  // The player has watched the video, so the payment must not depend on the pickup that asked for
  // it.
  EXPECT_EQ(Wood(), reward);
  ASSERT_FALSE(adPresenter->Complete(AdOutcome::Finished));
  Frames(3);
  EXPECT_EQ(Wood(), reward);
}

TEST_F(BonusSpotTest, ATicketPaysFirstAndIsSpent) {
  stack->GiveCurrency(*ticket, 1);
  Pickup()->OnButton();
  // Read with no frame in between: a ticket is spent and the wood paid within the button call
  // itself.
  EXPECT_EQ(stack->GetCurrencyCount(*ticket), 0);
  EXPECT_EQ(Wood(), wood->GetChestReward());
  EXPECT_TRUE(adPresenter->Requests().empty()) << "no video for a ticket";
}

}  // namespace
}  // namespace game
