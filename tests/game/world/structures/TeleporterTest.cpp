// Planet 1's teleporter pair: stopping on a repaired end carries the astronaut to the other one,
// which does not send him back until he has stepped off it.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/player/Player.h"
#include "game/world/structures/Revivable_Teleporter.h"
#include "tests/game/framework/ShippedGameTest.h"

namespace game {
namespace {

class TeleporterTest : public testing_support::ShippedGameTest {
 protected:
  // The scene is loaded and started before the lookup, since both ends are found by object name in
  // the running world. The asserts keep a test body from running with a null end.
  void SetUp() override {
    LoadShippedData();
    StartGame();
    for (Revivable_Teleporter* t : world.FindAll<Revivable_Teleporter>()) {
      if (t->GetObject().Name() == "Teleporter_Center") center = t;
      if (t->GetObject().Name() == "Teleporter_NorthFar") farEnd = t;
    }
    ASSERT_NE(center, nullptr);
    ASSERT_NE(farEnd, nullptr);
  }
  // Reviving may already leave an end repaired, and then nothing is paid. Otherwise every need is
  // set to its full amount and CheckValidated is called to make the price count as paid.
  static void Repair(Revivable_Teleporter& t) {
    t.Revive(true);
    if (t.IsRepaired()) return;
    for (NeedCurrency::Need& need : t.m_NeedCurrency->m_Needs) need.SetGivenCount(need.GetTotalCount());
    t.m_NeedCurrency->CheckValidated();
  }
  // Measured on the ground plane, so a height difference between player and teleporter does not
  // count.
  float DistanceTo(const Revivable_Teleporter& t) const {
    const glm::vec3 a = player->GetTransform().Position(), b = t.GetTransform().Position();
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
  }

  Revivable_Teleporter* center = nullptr;
  Revivable_Teleporter* farEnd = nullptr;
};

TEST_F(TeleporterTest, AnUnrepairedTargetCarriesNoOne) {
  Repair(*center);
  ASSERT_TRUE(center->IsRepaired());
  EXPECT_FALSE(farEnd->IsRepaired()) << "the far end waits for its bubble";
  const glm::vec3 before = player->GetTransform().Position();
  center->OnStopInside();
  EXPECT_EQ(player->GetTransform().Position(), before);
}

TEST_F(TeleporterTest, TheArrivalEndWaitsUntilThePlayerStepsOffBeforeSendingHimBack) {
  Repair(*center);
  Repair(*farEnd);
  ASSERT_TRUE(farEnd->IsRepaired()) << "repaired at start, once revived";
  int teleports = 0;
  center->onPlayerTeleportation.Connect([&] { ++teleports; });
  center->OnStopInside();
  // The position is read after a frame has run.
  Frame();
  EXPECT_LT(DistanceTo(*farEnd), 1.f);
  EXPECT_EQ(teleports, 1);
  EXPECT_TRUE(farEnd->IsLocked());
  // The lock set on arrival makes this stop do nothing; OnExit below lifts it, and the next stop
  // then carries him back.
  farEnd->OnStopInside();
  Frame();
  EXPECT_LT(DistanceTo(*farEnd), 1.f) << "no bounce straight back";
  farEnd->OnExit();
  farEnd->OnStopInside();
  Frame();
  EXPECT_LT(DistanceTo(*center), 1.f);
  // The lock now sits on the end he has just reached, so the rule holds both ways.
  EXPECT_TRUE(center->IsLocked());
}

}  // namespace
}  // namespace game
