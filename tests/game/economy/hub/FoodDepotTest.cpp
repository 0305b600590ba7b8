/*
 * Checks how a food depot accepts, stores, shows and gives out food. The numbers rest on a
 * capacity of 100 and 10 food points per fish. Giving raises the stock and the save at once, while
 * the visible pile follows when the unit lands. Tests that start with food must set the saved
 * quantity before making the depot, which takes its stock from there.
 */
#include <gtest/gtest.h>

#include "game/economy/currency/Currency.h"
#include "game/economy/hub/FoodDepot.h"
#include "tests/game/economy/hub/HubTestSupport.h"

namespace game::testing_support {
namespace {

class FoodDepotTest : public HubTest {
 protected:
  // One flying unit stands for the whole amount, so feeding 4 creates a single object.
  void Feed(FoodDepot& _Depot, CurrencyData& _Kind, int _Amount) {
    Currency* unit = Currency::CreatePassiveUnit(world, _Kind, {3, 0, 3}, "[test]");
    ASSERT_NE(unit, nullptr);
    _Depot.GiveCurrency(*unit, _Amount);
  }
  // Counts the active level objects, which is the pile as a player would see it.
  int ShownLevels(const FoodDepot& _Depot) const {
    int shown = 0;
    for (const auto& level : _Depot.m_FillStep) shown += level->ActiveSelf() ? 1 : 0;
    return shown;
  }
};

// From 95, one fish would make 105, so none is needed and an amount of 1 is refused. Asked without
// an amount, the depot still accepts, and the stock stops at 100.
TEST_F(FoodDepotTest, AnAlmostFullDepotNeedsNothingMoreButTakesAUnitGivenAnyway) {
  save->SetFoodDepotQuantity(95);
  FoodDepot& depot = MakeDepot({5, 0, 0});
  Frame(kDt);
  EXPECT_EQ(depot.GetMaxFoodAmount(), 100);
  EXPECT_EQ(depot.GetCurrencyNeededAmount(m_Fish), 0);
  EXPECT_FALSE(depot.CanGiveCurrency(m_Fish, 1));
  EXPECT_TRUE(depot.CanGiveCurrency(m_Fish));
  int added = 0;
  depot.onFoodAdded.Connect(depot, [&] { ++added; });
  Feed(depot, m_Fish, 1);
  EXPECT_EQ(depot.FoodQuantityStocked(), 100);
  EXPECT_EQ(added, 1);
  EXPECT_FALSE(depot.CanGiveCurrency());
  EXPECT_EQ(save->GetFoodQuantity(), 100);  // saved at once, not on landing
}

TEST_F(FoodDepotTest, OnlyAcceptedKindsAreFood) {
  FoodDepot& depot = MakeDepot({5, 0, 0});
  Frame(kDt);
  EXPECT_FALSE(depot.CanGiveCurrency(m_Wood));
  EXPECT_FALSE(depot.CanGiveCurrency(m_Wood, 1));
  EXPECT_EQ(depot.GetCurrencyNeededAmount(m_Wood), 0);
  EXPECT_EQ(depot.GetCurrencyNeededAmount(m_Fish), 10);
  EXPECT_TRUE(depot.CanGiveCurrency(m_Fish, 9));
  EXPECT_FALSE(depot.CanGiveCurrency(m_Fish, 10));  // strictly below the capacity
}

// The stock goes 50, 40, 80 while the pile shows 2, 1, 3 levels, each change of the pile coming
// later than that of the stock.
TEST_F(FoodDepotTest, FillLevelsRiseWithLandingFoodAndFallOnlyAtTheNextRefresh) {
  save->SetFoodDepotQuantity(50);
  FoodDepot& depot = MakeDepot({5, 0, 0});
  Frame(kDt);
  EXPECT_EQ(ShownLevels(depot), 2);
  EXPECT_TRUE(depot.CanFeedHimself());
  depot.TakeFood();
  EXPECT_EQ(depot.FoodQuantityStocked(), 40);
  EXPECT_EQ(ShownLevels(depot), 2);
  depot.RefreshUpgrade(false);
  EXPECT_EQ(ShownLevels(depot), 1);
  Feed(depot, m_Fish, 4);  // 80 food points: the pile shows 3 once the unit lands
  EXPECT_EQ(ShownLevels(depot), 1);
  Seconds(1);
  EXPECT_EQ(ShownLevels(depot), 3);
}

// With no level objects the step stays 0, yet the stock still runs 30, 50, 40.
TEST_F(FoodDepotTest, ADepotWithoutFillLevelsStillStoresAndFeeds) {
  save->SetFoodDepotQuantity(30);
  FoodDepot& depot = MakeDepot({5, 0, 0}, 0);
  Frame(kDt);
  Feed(depot, m_Fish, 2);
  Seconds(1);
  EXPECT_EQ(depot.GetCurrentStep(), 0);
  EXPECT_EQ(depot.FoodQuantityStocked(), 50);
  depot.TakeFood();
  EXPECT_EQ(depot.FoodQuantityStocked(), 40);
}

// The 30 points are saved when given, so the second depot starts with 30: not 0, and not 60 from a
// second count on landing.
TEST_F(FoodDepotTest, FoodFlyingIntoAGoneDepotIsKeptOnceAndCrashesNothing) {
  FoodDepot* depot = &MakeDepot({5, 0, 0});
  Frame(kDt);
  Feed(*depot, m_Fish, 3);
  world.Destroy(depot->GetObject());
  Seconds(1);
  EXPECT_TRUE(Units().empty());
  depot = &MakeDepot({5, 0, 0});
  Frame(kDt);
  EXPECT_EQ(depot->FoodQuantityStocked(), 30);
}

}  // namespace
}  // namespace game::testing_support
