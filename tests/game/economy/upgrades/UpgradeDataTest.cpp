#include "game/economy/upgrades/UpgradeData.h"

#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "tests/game/economy/upgrades/UpgradeTestSupport.h"

namespace game {
namespace {

using testing_support::UpgradeTest;

constexpr int kIntMax = std::numeric_limits<std::int32_t>::max();

class UpgradeDataTest : public UpgradeTest {
 protected:
  // Four finite steps: prices 10, 20, 30 for levels 1..3.
  UpgradeData& Bag() { return Upgrade({"Stacking", {{0, 20}, {10, 30}, {20, 45}, {30, 60}}}); }
  // Five steps, the last at 2000, growing by 1.5 past them (the price stops growing past level 8).
  UpgradeData& Endless(float _Factor = 1.5f, int _MaxLevelPrice = 8) {
    UpgradeData& data = Upgrade({"Life", {{0, 20}, {100, 25}, {500, 30}, {1000, 35}, {2000, 40}}, true});
    data.m_InfinitePriceFactor = _Factor;
    data.m_InfiniteMaxLevelPrice = _MaxLevelPrice;
    data.m_InfiniteValueOffset = 5;
    return data;
  }
};

// The price of the next bought level: within the steps, past the last step of an endless upgrade
// (rounded up to thousands, then held past the price cap), past the end of a finite one, after the
// cost multiplier; a saved level below 0 counts as 0 and nothing leaves the int range.
TEST_F(UpgradeDataTest, ThePriceOfTheNextLevel) {
  struct Row {
    const char* what;
    bool endless;
    int saved;
    float multiplier;
    int price;
  };
  const Row rows[] = {
      {"first step", false, 0, 1, 10},
      {"last step", false, 2, 1, 30},
      {"finite at its end: the last price", false, 3, 1, 30},
      {"negative saved level", false, -7, 1, 10},
      {"endless within the steps", true, 3, 1, 2000},
      {"endless, one past", true, 4, 1, 3000},
      {"endless, two past", true, 5, 1, 5000},
      {"endless, three past", true, 6, 1, 7000},
      {"endless at the price cap", true, 7, 1, 11000},
      {"endless past the price cap", true, 8, 1, 11000},
      {"endless far past the price cap", true, 5000, 1, 11000},
      {"multiplier 0.9 on 10 (9)", false, 0, 0.9f, 9},
      {"a negative multiplier costs nothing", false, 0, -2, 0},
  };
  for (const Row& row : rows) {
    upgrades.clear();
    UpgradeData& data = row.endless ? Endless() : Bag();
    Save().SetUpgradeLevel(data.m_SaveKey, row.saved);
    Save().SetUpgradeCostMultiplier(row.multiplier);
    eng::LogCapture quiet;
    EXPECT_EQ(data.GetNextPrice(), row.price) << row.what;
  }
}

TEST_F(UpgradeDataTest, TheMultiplierRoundsHalvesToEvenAndHugePricesSaturate) {
  UpgradeData& data = Upgrade({"Speed", {{0, 5}, {25, 6}}});
  Save().SetUpgradeCostMultiplier(0.9f);
  EXPECT_EQ(data.GetNextPrice(), 22);  // 22.5
  Save().SetUpgradeCostMultiplier(1);

  UpgradeData& huge = Endless(10, 1'000'000);
  for (int level : {40, 5000, kIntMax - 1, kIntMax}) {
    Save().SetUpgradeLevel(huge.m_SaveKey, level);
    EXPECT_EQ(huge.GetNextPrice(), kIntMax) << level;
  }
  // The save store reads a multiplier back within 0.001 .. 1000: an absurd one costs 1000 times.
  Save().SetUpgradeCostMultiplier(1e30f);
  Save().SetUpgradeLevel(huge.m_SaveKey, 0);
  const int atOne = [&] {
    Save().SetUpgradeCostMultiplier(1);
    return huge.GetNextPrice();
  }();
  Save().SetUpgradeCostMultiplier(1e30f);
  EXPECT_EQ(huge.GetNextPrice(), atOne * 1000);
}

// Saved levels are clamped before use; bonus levels raise the value and reach the maximum but never
// the price; a grant that would pass the last step adds nothing.
TEST_F(UpgradeDataTest, LevelsBonusLevelsAndTheMaximum) {
  UpgradeData& bag = Bag();
  struct Row {
    int saved, bonus, level, withBonus;
    bool max;
    int addable;
  };
  const Row rows[] = {{0, 0, 0, 0, false, 3}, {1, 2, 1, 3, true, 0},  {-4, 0, 0, 0, false, 3},
                      {99, 0, 3, 3, true, 0}, {0, -5, 0, 0, false, 3}, {1, 1, 1, 2, false, 1}};
  for (const Row& row : rows) {
    Save().SetUpgradeLevel(bag.m_SaveKey, row.saved);
    Save().SetUpgradeBonusLevel(bag.m_SaveKey, row.bonus);
    EXPECT_EQ(bag.GetLevel(), row.level) << row.saved << "+" << row.bonus;
    EXPECT_EQ(bag.GetLevelWithBonus(), row.withBonus) << row.saved << "+" << row.bonus;
    EXPECT_EQ(bag.IsMax(), row.max) << row.saved << "+" << row.bonus;
    EXPECT_EQ(bag.MaxBonusAddable(), row.addable) << row.saved << "+" << row.bonus;
  }

  Save().SetUpgradeLevel(bag.m_SaveKey, 1);
  Save().SetUpgradeBonusLevel(bag.m_SaveKey, 1);
  EXPECT_EQ(bag.GetValue(), 45);
  EXPECT_EQ(bag.GetNextPrice(), 20);  // step 2's: the bonus level is free
  EXPECT_FALSE(bag.CanAddBonusLevel(2));
  bag.AddBonusLevel(2);
  EXPECT_EQ(Save().GetUpgradeBonusLevel(bag.m_SaveKey), 1);
  bag.AddBonusLevel(1);
  EXPECT_EQ(bag.GetLevelWithBonus(), 3);
  EXPECT_TRUE(bag.IsMax());
  EXPECT_FALSE(bag.CanUpgrade());

  UpgradeData& life = Endless();
  Save().SetUpgradeLevel(life.m_SaveKey, -3);
  EXPECT_EQ(life.GetLevel(), 0);
  Save().SetUpgradeLevel(life.m_SaveKey, 6);
  EXPECT_EQ(life.GetLevel(), 6);
  EXPECT_FALSE(life.IsMax());
  EXPECT_EQ(life.MaxBonusAddable(), -1);
  EXPECT_TRUE(life.CanAddBonusLevel(1000));
  EXPECT_EQ(life.GetValue(), 50);  // 40 + 5 x 2 levels past the last step
}

// A purchase is possible only below the last step, and a bought level never passes it.
TEST_F(UpgradeDataTest, BuyingSpendsThePriceAndStopsAtTheLastStep) {
  UpgradeData& bag = Bag();
  ASSERT_EQ(Money(), 50);
  for (int expectedLevel : {1, 2}) {
    ASSERT_TRUE(bag.CanUpgrade());
    bag.SpendCurrencyNeeds();
    bag.Upgrade();
    EXPECT_EQ(Save().GetUpgradeLevel(bag.m_SaveKey), expectedLevel);
  }
  EXPECT_EQ(Money(), 20);
  EXPECT_FALSE(bag.CanUpgrade());  // 30 for the last level
  stack->GiveCurrency(*money, 10);
  ASSERT_TRUE(bag.CanUpgrade());
  bag.SpendCurrencyNeeds();
  bag.Upgrade();
  EXPECT_EQ(Money(), 0);
  EXPECT_FALSE(bag.CanUpgrade());
  bag.Upgrade();
  EXPECT_EQ(Save().GetUpgradeLevel(bag.m_SaveKey), 3);
}

TEST_F(UpgradeDataTest, ValueFormats) {
  struct Row {
    const char* format;
    int digits;
    float value;
    const char* text;
  };
  const Row rows[] = {{"x%", 1, 1.5f, "x1.5"}, {"x%", 0, 2.5f, "x2"}, {"x%", 0, 3.5f, "x4"},
                      {"%s", 0, 20, "20s"},    {"% / %", 2, 0.25f, "0.25 / 0.25"}, {"none", 0, 4, "none"}};
  for (const Row& row : rows) {
    upgrades.clear();
    UpgradeData& data = Upgrade({"Speed", {{0, row.value}, {10, row.value + 1}}});
    data.m_ValueFormat = row.format;
    data.m_ValueFormatDigitCount = row.digits;
    EXPECT_EQ(data.GetValueFormated(0), row.text) << row.format << " " << row.value;
  }
  UpgradeData& data = Upgrade({"Speed", {{0, 5}, {10, 5.5f}}});
  data.m_ValueFormatDigitCount = 1;
  EXPECT_EQ(data.GetCurrentValueFormated(), "5.0");
  EXPECT_EQ(data.GetNextValueFormated(), "5.5");
}

}  // namespace
}  // namespace game
