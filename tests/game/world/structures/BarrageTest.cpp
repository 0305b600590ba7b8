// The rock barrier: rocks leave in step with the payment, the last ones once it is paid, and a
// reload shows the way open at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/nav/NavBlocker.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/world/structures/Revivable_Barrage.h"
#include "tests/game/save/SaveTestSupport.h"

namespace game {
namespace {

class BarrageTest : public testing_support::SaveTest {
 protected:
  BarrageTest() {
    m_Wood.m_SaveKey = "Wood";
    Open();
  }

  // Three rocks that leave while paying, two at the end, a price of 20 wood.
  Revivable_Barrage& MakeBarrage() {
    eng::World::CreationBatch batch(world);
    eng::Object& root = world.CreateObject("Barrage");
    auto& need = root.AddComponent<NeedCurrency>();
    NeedCurrency::Need wood;
    wood.m_Data = &m_Wood;
    wood.m_Count = 20;
    need.m_Needs = {wood};
    auto& barrage = root.AddComponent<Revivable_Barrage>();
    barrage.m_NeedCurrency.Reset(&need);
    barrage.m_Blocker.Reset(&world.CreateObject("Blocker", &root).AddComponent<eng::NavBlocker>());
    rocks.clear();
    lastRocks.clear();
    for (int i = 1; i <= 3; ++i) {
      rocks.push_back(&world.CreateObject("Rock_" + std::to_string(i), &root));
      barrage.m_ToRemoveWhileSending.emplace_back(rocks.back());
    }
    for (int i = 1; i <= 2; ++i) {
      lastRocks.push_back(&world.CreateObject("LastRock_" + std::to_string(i), &root));
      barrage.m_LastRockToRemove.emplace_back(lastRocks.back());
    }
    barrage.m_MoveDuration = 0.2f;
    barrage.m_DelayBetweenLastRocksToRemove = 0.1f;
    return barrage;
  }
  static void Pay(Revivable_Barrage& b, int given) {
    b.m_NeedCurrency->m_Needs[0].SetGivenCount(given);
    b.m_NeedCurrency->CheckValidated();
  }
  // A rock is gone once it has flown off and been hidden.
  static std::string Gone(const std::vector<eng::Object*>& list) {
    std::string out;
    for (eng::Object* rock : list) out += rock->ActiveSelf() ? '.' : 'x';
    return out;
  }

  CurrencyData m_Wood;
  std::vector<eng::Object*> rocks, lastRocks;
};

TEST_F(BarrageTest, RocksLeaveAtTheirShareOfThePriceAndTheLastOnesOnceItIsPaid) {
  Revivable_Barrage& b = MakeBarrage();
  b.Init(true);
  ASSERT_TRUE(b.m_NeedCurrency->IsEnabled());
  EXPECT_FLOAT_EQ(b.GetPercentPerStone(), 0.25f);
  struct Case {
    int given;  // of 20
    std::string rocks, lastRocks;
    bool blocked;
  };
  const std::vector<Case> cases = {
      {4, "...", "..", true},   // 20 %: not yet the first quarter
      {5, "x..", "..", true},   // 25 %
      {9, "x..", "..", true},   // 45 %
      {10, "xx.", "..", true},  // 50 %
      {15, "xxx", "..", true},  // 75 %: every paying rock gone, the way still shut
      {20, "xxx", "xx", false}, // paid: the last rocks follow and the way opens
  };
  for (const Case& c : cases) {
    Pay(b, c.given);
    Frames(60);
    EXPECT_EQ(Gone(rocks), c.rocks) << c.given << " of 20 paid";
    EXPECT_EQ(Gone(lastRocks), c.lastRocks) << c.given << " of 20 paid";
    EXPECT_EQ(b.m_Blocker->Enabled(), c.blocked) << c.given << " of 20 paid";
  }
  EXPECT_TRUE(b.IsRepaired());
}

TEST_F(BarrageTest, APaymentThatJumpsPastSeveralSharesSendsEveryDueRockAndTheLastOnesOneByOne) {
  Revivable_Barrage& b = MakeBarrage();
  b.Init(true);
  Pay(b, 20);
  Frame();
  // The last rocks start one delay apart: right after the payment only the first one flies.
  EXPECT_TRUE(lastRocks[0]->GetTransform().LocalScale().x < 1.f);
  EXPECT_FLOAT_EQ(lastRocks[1]->GetTransform().LocalScale().x, 1.f);
  Frames(60);
  EXPECT_EQ(Gone(rocks), "xxx");
  EXPECT_EQ(Gone(lastRocks), "xx");
}

TEST_F(BarrageTest, AReloadShowsARepairedBarrageOpenWithNoRockLeft) {
  {
    Revivable_Barrage& b = MakeBarrage();
    b.Init(true);
    Pay(b, 20);
    Frames(60);
    world.Destroy(b.GetObject());
    Frame();
  }
  Reload();
  Revivable_Barrage& again = MakeBarrage();
  again.Init(true);
  EXPECT_TRUE(again.IsRepaired());
  EXPECT_FALSE(again.m_Blocker->Enabled()) << "the way is open from the first frame";
  EXPECT_EQ(Gone(rocks), "xxx");
  EXPECT_EQ(Gone(lastRocks), "xx");
  EXPECT_FALSE(again.m_NeedCurrency->IsEnabled());
}

TEST_F(BarrageTest, AnUnrevivedBarrageKeepsItsRocksAndItsBlocker) {
  Revivable_Barrage& b = MakeBarrage();
  b.Init(false);
  Frames(10);
  EXPECT_EQ(Gone(rocks), "...");
  EXPECT_TRUE(b.m_Blocker->Enabled());
}

}  // namespace
}  // namespace game
