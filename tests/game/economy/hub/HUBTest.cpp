/*
 * Drives a HUB through deliveries, picks, upgrades and a reload, and checks its totals, the order
 * units come out in, its capacity and its waiting spots. Deliver sends a flying unit in and
 * PickAll empties the HUB again, so a test compares what went in with the order it came out. The
 * tests that build a HUB run one frame before they use it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/economy/currency/Currency.h"
#include "game/economy/hub/HUB.h"
#include "tests/game/economy/hub/HubTestSupport.h"

namespace game::testing_support {
namespace {

class HUBTest : public HubTest {
 protected:
  // A delivery as a worker makes it: a unit that flies into the HUB for `_Amount` units.
  void Deliver(HUB& _Hub, CurrencyData& _Kind, int _Amount) {
    Currency* unit = Currency::CreatePassiveUnit(world, _Kind, {3, 0, 3}, "[test]");
    ASSERT_NE(unit, nullptr);
    _Hub.GiveCurrency(*unit, _Amount);
  }
  std::vector<std::string> PickAll(HUB& _Hub) {
    std::vector<std::string> kinds;
    // The cap of 100 ends the loop for a HUB whose count does not go down as units are picked.
    while (_Hub.HasCurrency() && kinds.size() < 100)
      if (Currency* unit = _Hub.PickCurrency()) {
        kinds.push_back(unit->m_CurrencyData->m_SaveKey);
        unit->Destroy();
      }
    return kinds;
  }
};

TEST_F(HUBTest, HeldKindsComeOutInTurnInTheirOrderOfArrival) {
  HUB& hub = MakeHub();
  Frame(kDt);
  Deliver(hub, m_Wood, 3);
  Deliver(hub, m_Gold, 1);
  EXPECT_EQ(hub.GetTotalAmount(), 4);  // counted at once, before the units land
  Seconds(1);
  // The picks take turns between the held kinds: Wood, Gold, and then the two Wood left once Gold
  // has run out.
  EXPECT_EQ(PickAll(hub), (std::vector<std::string>{"Wood", "Gold", "Wood", "Wood"}));
  EXPECT_EQ(hub.GetTotalAmount(), 0);
  EXPECT_TRUE(hub.GetCurrenciesHolded().empty());
  EXPECT_EQ(hub.PickCurrency(), nullptr);
}

TEST_F(HUBTest, CapacityComesFromTheUpgradeLevelAndATakenUnitMakesRoom) {
  HUB& hub = MakeHub();
  Frame(kDt);
  EXPECT_EQ(hub.m_StorageCapacity, 20);
  hub.AddCurrency(m_Wood, 20);
  EXPECT_FALSE(hub.CanGiveCurrency());
  EXPECT_FALSE(hub.CanGiveCurrency(1));
  EXPECT_EQ(hub.GetStorageSpaceLeft(), 0);
  // One pick leaves 19 of 20, so one more unit fits and two do not.
  hub.PickCurrency()->Destroy();
  EXPECT_TRUE(hub.CanGiveCurrency());
  EXPECT_TRUE(hub.CanGiveCurrency(1));
  EXPECT_FALSE(hub.CanGiveCurrency(2));
  hub.Upgrade();  // the record is unlocked at start
  EXPECT_EQ(hub.m_StorageCapacity, 40);
  EXPECT_EQ(m_HubUpgrade.GetLevel(hub.GetObject()), 1);
}

TEST_F(HUBTest, HeldAmountsSurviveAReloadAndAGoneHubTakesItsUnitsWithIt) {
  HUB* hub = &MakeHub();
  Frame(kDt);
  Deliver(*hub, m_Gold, 2);
  Deliver(*hub, m_Wood, 5);
  // The HUB goes while the units are in the air: they land nowhere, and nothing is counted twice.
  world.Destroy(hub->GetObject());
  Seconds(1);
  EXPECT_TRUE(Units().empty());
  // Same name and parent as the HUB that went, so the saved amounts come back to it.
  hub = &MakeHub();
  Frame(kDt);
  EXPECT_EQ(hub->GetTotalAmount(), 7);
  EXPECT_EQ(hub->GetCurrencyAmount(m_Wood), 5);
  EXPECT_EQ(hub->GetCurrencyAmount(m_Gold), 2);
  // Loaded in the planet's kind order.
  EXPECT_EQ(PickAll(*hub), (std::vector<std::string>{"Wood", "Gold", "Wood", "Gold", "Wood", "Wood", "Wood"}));
}

TEST_F(HUBTest, WaitingSpotsAreLockedInOrderAndOnlyRealOnesAreFreed) {
  HUB& hub = MakeHub({4, 0, 0});
  Frame(kDt);
  // c starts non-zero, so the zero read after the failed lock shows that the call wrote it.
  glm::vec3 a, b, c{1};
  EXPECT_EQ(hub.LockWorkerTarget(a), 0);
  EXPECT_EQ(hub.LockWorkerTarget(b), 1);
  EXPECT_EQ(hub.LockWorkerTarget(c), -1);
  EXPECT_EQ(c, glm::vec3(0));
  // The HUB stands at x 4 and its first spot at local x -2, which gives 2 in the world.
  EXPECT_FLOAT_EQ(a.x, 2);
  hub.FreeWorkerTarget(-1);  // a worker without a spot leaves nothing to free
  hub.FreeWorkerTarget(7);
  hub.FreeWorkerTarget(0);
  // Spot 1 is still locked, so getting 0 shows that just the freed spot came back.
  EXPECT_EQ(hub.LockWorkerTarget(c), 0);
}

TEST_F(HUBTest, LabelRowsCountEveryPerLineKindsAndNeverDivideByZero) {
  struct Case {
    int kinds, perLine, rows;
  };
  // The division rounds up: 4 kinds at 3 per line need 2 rows. A line length of zero or less
  // counts as 1, so 2 kinds give 2 rows.
  for (const Case& c : {Case{0, 3, 0}, Case{1, 3, 1}, Case{3, 3, 1}, Case{4, 3, 2}, Case{7, 3, 3}, Case{2, 0, 2}, Case{2, -4, 2}})
    EXPECT_EQ(HUB::RowCount(c.kinds, c.perLine), c.rows) << c.kinds << " kinds, " << c.perLine << " per line";
}

TEST_F(HUBTest, ALockedRecordSpendsNothingAndOffersNothing) {
  HUB& hub = MakeHub();
  m_HubUpgrade.m_UnlockedAtStart = false;
  Frame(kDt);
  hub.Upgrade();
  EXPECT_EQ(m_HubUpgrade.GetLevel(hub.GetObject()), 0);
  // A locked record still gives the capacity of its first step.
  EXPECT_EQ(hub.m_StorageCapacity, 20);
}

}  // namespace
}  // namespace game::testing_support
