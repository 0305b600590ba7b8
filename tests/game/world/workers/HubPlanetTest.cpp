// Planet 1 as shipped: the worker of the centre island rescued by the centre bubble's second level,
// his house repaired and paid as a player pays, wood chosen on the panel, fish paid into the food
// depot; the HUB then fills with wood the player did not cut, and a restart keeps it all.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/economy/currency/CurrencyData.h"
#include "game/economy/hub/FoodDepot.h"
#include "game/economy/hub/HUB.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/world/bubbles/BubbleSpot.h"
#include "game/world/level/Level.h"
#include "game/world/workers/AffectationUI.h"
#include "game/world/workers/HUB_Worker.h"
#include "game/world/workers/HUB_WorkerStack.h"
#include "game/world/workers/Revivable_HUBWorkerHouse.h"
#include "tests/game/framework/ShippedGameTest.h"

namespace game::testing_support {
namespace {

class HubPlanetTest : public ShippedGameTest {
 protected:
  template <class T>
  T* Named(const std::string& _Name) const {
    for (T* c : world.FindAll<T>())
      if (c->GetObject().Name() == _Name) return c;
    return nullptr;
  }
  template <class F>
  bool RunUntil(F done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  const CurrencyData* Kind(const std::string& _Key) const {
    for (const CurrencyData* kind : stack->GetCurrencyTypes())
      if (kind->m_SaveKey == _Key) return kind;
    return nullptr;
  }
  // Stands still next to the receiver with what it asks for until it has taken it.
  void PayInto(INeedCurrency& _Receiver, const glm::vec3& _Where, const CurrencyData& _Kind, int _Amount) {
    stack->SetInfiniteStacking(true, false);
    stack->GiveCurrency(_Kind, _Amount);
    // Walks in as a player does: running, then stopping there.
    player->ChangeState(Player::State::RUN);
    Frames(10);
    player->Teleport(_Where);
    player->ChangeState(Player::State::IDLE);
    RunUntil([&] { return stack->GetCurrencyCount(_Kind) == 0 || !_Receiver.CanGiveCurrency(_Kind); }, 60 * 20);
  }
};

TEST_F(HubPlanetTest, ARescuedWorkerFillsTheHubWithWoodAndARestartKeepsHisWork) {
  LoadShippedData();
  StartGame();
  HUB_Worker* worker = Named<HUB_Worker>("HUBWorker_1");
  Revivable_HUBWorkerHouse* house = Named<Revivable_HUBWorkerHouse>("HUBWorkerHouse_1");
  BubbleSpot* centre = Named<BubbleSpot>("CenterBubble");
  ASSERT_TRUE(worker && house && centre && HUB::Instance() && FoodDepot::Instance());
  const int workers = Level::Instance()->GetWorkerCount();
  EXPECT_EQ(workers, 4);  // two rescued workers and two HUB workers
  EXPECT_EQ(worker->GetState(), HUB_Worker::State::NEED_HELP);

  centre->LevelUp();
  ASSERT_TRUE(RunUntil([&] { return worker->GetState() == HUB_Worker::State::WAITING_HOUSE_REPAIR_AT_HOUSE; }, 60 * 8));
  EXPECT_EQ(Level::Instance()->GetWorkerSavedCount(), 1);
  ASSERT_TRUE(house->m_NeedCurrency->IsEnabled());

  const CurrencyData* wood = Kind("Wood");
  const CurrencyData* fish = Kind("Fish");
  ASSERT_TRUE(wood && fish);
  PayInto(*house->m_NeedCurrency, house->GetTransform().Position(), *wood, house->m_NeedCurrency->GetNeeds().front().GetRemCount());
  ASSERT_TRUE(house->IsRepaired());
  ASSERT_TRUE(RunUntil([&] { return worker->GetState() == HUB_Worker::State::WAITING_ASSIGNATION; }, 60 * 3));
  FoodDepot* depot = FoodDepot::Instance();
  PayInto(*depot, depot->GetTransform().Position(), *fish, 4);
  EXPECT_GT(depot->FoodQuantityStocked(), 0);
  // Back at the house: the panel shows the kinds he can reach.
  player->ChangeState(Player::State::RUN);
  Frames(10);
  player->Teleport(house->GetTransform().Position());
  player->ChangeState(Player::State::IDLE);
  Frames(20);
  AffectationUI* panel = house->GetAffectationUI();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsShown());
  const auto& offered = house->GetAffectationCurrencies();
  const auto woodAt = std::find(offered.begin(), offered.end(), wood);
  ASSERT_NE(woodAt, offered.end());
  panel->SetAffectation(static_cast<int>(woodAt - offered.begin()));
  EXPECT_EQ(worker->GetCurrencyData(), wood);
  EXPECT_EQ(worker->GetState(), HUB_Worker::State::GET_FOOD);  // food first

  player->Teleport(Level::Instance()->GetPlayerSpotPosition());
  stack->ClearCurrency(*wood);

  HUB* hub = HUB::Instance();
  ASSERT_TRUE(RunUntil([&] { return hub->GetCurrencyAmount(*wood) > 0; }, 60 * 120)) << HUB_Worker::StateName(worker->GetState());
  EXPECT_EQ(stack->GetCurrencyCount(*wood), 0);  // not the player's wood
  EXPECT_TRUE(worker->m_Stack->IsSavedFed());
  const int held = hub->GetCurrencyAmount(*wood);

  // A restart: the scene is built again from the saves.
  ASSERT_TRUE(world.LoadScene("Game"));
  ASSERT_TRUE(RunUntil([] { return FSMManager::Instance() && FSMManager::Instance()->CurrentPhase == GamePhase::GAME; }, 900));
  worker = Named<HUB_Worker>("HUBWorker_1");
  house = Named<Revivable_HUBWorkerHouse>("HUBWorkerHouse_1");
  hub = HUB::Instance();
  ASSERT_TRUE(worker && house && hub);
  Frame();
  EXPECT_TRUE(worker->IsSaved());
  EXPECT_EQ(worker->GetCurrencyData(), wood);
  EXPECT_TRUE(house->WorkerHasAffectation());
  EXPECT_GE(hub->GetCurrencyAmount(*wood), held);
  EXPECT_LE(worker->m_Stack->GetCurrencyCount(), worker->m_Stack->GetMaxCapacity());
  EXPECT_TRUE(worker->m_Stack->IsSavedFed());
  EXPECT_NE(worker->GetState(), HUB_Worker::State::WAITING_ASSIGNATION);
  EXPECT_EQ(Level::Instance()->GetWorkerSavedCount(), 1);
}

}  // namespace
}  // namespace game::testing_support
