// Planet 1 as shipped: the east bubble, inflated, rescues Worker_East, who walks home and waits; once his
// house is paid he brings wood from his tree to its zone, the zone keeps it over a restart, and a
// picture shows him carrying it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <glm/geometric.hpp>

#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/economy/zones/CurrencyZone.h"
#include "game/world/bubbles/BubbleSpot.h"
#include "game/world/level/Level.h"
#include "game/world/workers/Revivable_Worker.h"
#include "game/world/workers/Revivable_WorkerHouse.h"
#include "tests/game/framework/OffscreenShot.h"
#include "tests/game/framework/ShippedGameTest.h"

namespace game::testing_support {
namespace {

using State = Revivable_Worker::State;

class WorkerPlanetTest : public ShippedGameTest {
 protected:
  void SetUp() override {
    LoadShippedData();
    StartGame();
    Find();
  }
  void Find() {
    worker = Named<Revivable_Worker>("Worker_East");
    house = Named<Revivable_WorkerHouse>("WorkerHouse_East");
    bubble = Named<BubbleSpot>("EastCloseBubble");
    ASSERT_TRUE(worker && house && bubble);
  }
  template <class T>
  T* Named(const std::string& _Name) const {
    for (T* c : world.FindAll<T>())
      if (c->GetObject().Name() == _Name) return c;
    return nullptr;
  }
  template <class F>
  bool RunUntil(F _Done, int _Frames) {
    for (int i = 0; i < _Frames; ++i) {
      if (_Done()) return true;
      Frame();
    }
    return _Done();
  }
  // The bubble inflates; he walks home and waits; the house is paid as a player pays it.
  void RescueAndRepair() {
    EXPECT_EQ(worker->GetState(), State::NEED_HELP);
    bubble->Inflate();  // as its price paid in full does
    ASSERT_TRUE(RunUntil([&] { return worker->GetState() == State::WAITING_REPAIRED; }, 60 * 15)) << Revivable_Worker::StateName(worker->GetState());
    EXPECT_LT(glm::distance(worker->GetTransform().Position(), house->GetWorkerTarget()), 1.f);
    ASSERT_TRUE(house->IsRevived());
    ASSERT_TRUE(house->m_NeedCurrency->IsEnabled()) << "payable once revived";
    Frames(60);
    EXPECT_EQ(worker->GetState(), State::WAITING_REPAIRED);
    const NeedCurrency::Need& need = house->m_NeedCurrency->GetNeeds().front();
    stack->SetInfiniteStacking(true, false);
    stack->GiveCurrency(*need.m_Data, need.GetRemCount());
    player->ChangeState(Player::State::RUN);
    Frames(10);
    player->Teleport(house->m_NeedCurrency->GetTransform().Position());
    player->ChangeState(Player::State::IDLE);
    ASSERT_TRUE(RunUntil([&] { return house->IsRepaired(); }, 60 * 20));
    player->Teleport(Level::Instance()->GetPlayerSpotPosition());
  }

  Revivable_Worker* worker = nullptr;
  Revivable_WorkerHouse* house = nullptr;
  BubbleSpot* bubble = nullptr;
};

TEST_F(WorkerPlanetTest, TheEastBubbleRescuesHisWorkerWhoBringsWoodToHisRepairedHouse) {
  const int saved = Level::Instance()->GetWorkerSavedCount();
  RescueAndRepair();
  EXPECT_EQ(Level::Instance()->GetWorkerSavedCount(), saved + 1);
  CurrencyZone* zone = house->GetCurrencyZone();
  ASSERT_NE(zone, nullptr);
  EXPECT_TRUE(zone->IsEnabled());
  ASSERT_TRUE(RunUntil([&] { return zone->GetNbSpotTaken() >= 2; }, 60 * 60)) << Revivable_Worker::StateName(worker->GetState());
  EXPECT_EQ(zone->GetDropSpots().front().m_Currency->m_CurrencyData, worker->GetCurrencyData());
  EXPECT_EQ(worker->GetCurrencyData()->m_SaveKey, "Wood");
  const int units = zone->GetSavedCount();
  EXPECT_GE(units, 2);

  // A restart: he is home at once, his house repaired, its units kept.
  ASSERT_TRUE(world.LoadScene("Game"));
  ASSERT_TRUE(RunUntil([] { return FSMManager::Instance() && FSMManager::Instance()->CurrentPhase == GamePhase::GAME; }, 900));
  Find();
  Frame();
  EXPECT_TRUE(worker->IsRevived());
  EXPECT_TRUE(house->IsRepaired());
  EXPECT_GE(house->GetCurrencyZone()->GetNbSpotTaken(), units);
  EXPECT_NE(worker->GetState(), State::NEED_HELP);
}

TEST_F(WorkerPlanetTest, APictureShowsHimCarryingWoodInHisColours) {
  RescueAndRepair();
  // On his way back, a few steps from his house.
  const auto nearHome = [&] {
    const glm::vec3 d = worker->GetTransform().Position() - house->GetTransform().Position();
    return worker->GetState() == State::RETURN_TO_WORKER_HOUSE && glm::length(glm::vec2(d.x, d.z)) < 3.5f;
  };
  ASSERT_TRUE(RunUntil(nearHome, 60 * 30));
  // The player stands north of the house, clear of the pads, the bonus spot and the trees: the camera
  // frames the worker's way home in the middle of the picture.
  player->Teleport({13.6f, 0, 7.6f});
  Frames(10);
  const Currency* unit = worker->GetCarriedCurrency();
  ASSERT_NE(unit, nullptr);
  // Over his head, shown.
  const glm::vec3 above = unit->GetTransform().Position() - worker->GetTransform().Position();
  EXPECT_LT(glm::length(glm::vec2(above.x, above.z)), 0.3f);
  EXPECT_GT(above.y, 2.f);
  EXPECT_TRUE(unit->GetObject().ActiveInHierarchy());
  const OffscreenShot shot = ShootOffscreen(world, "worker_carrying_wood", 1);
  if (shot.NoContext()) GTEST_SKIP() << "no GL context on this machine";
  ASSERT_EQ(shot.status, 0);
  ASSERT_TRUE(shot.image);
  if (const char* docs = std::getenv("OUTPOST_DOCS_SHOTS"))
    shot.image->HalfSize().WritePng((std::filesystem::path(docs) / "worker_carrying_wood.png").string());
}

}  // namespace
}  // namespace game::testing_support
