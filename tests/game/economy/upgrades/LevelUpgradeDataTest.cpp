/*
 * Checks an upgrade record whose level is saved per object, so that machines sharing one record
 * advance separately. SetUp makes the record and two machines; SaveLevel writes a level straight
 * into the save store, while the purchase test goes through CanUpgrade, SpendCurrencyNeeds and
 * Upgrade. The second machine is never upgraded, and its level must stay 0 whatever happens to the
 * first.
 */
#include "game/economy/upgrades/LevelUpgradeData.h"

#include "engine/core/Log.h"
#include "tests/game/economy/upgrades/UpgradeTestSupport.h"

namespace game {
namespace {

// An extractor type with three levels (6 s / 5 units, 5 s / 8 for 20 money, 4 s / 12 for 40) and
// two machines of that type, each with its own saved level.
class LevelUpgradeDataTest : public testing_support::UpgradeTest {
 protected:
  void SetUp() override {
    // Must come first: it builds the world and the money kind used below.
    UpgradeTest::SetUp();
    data.m_SaveKey = "Extractor";
    // A step's price is the cost of reaching it, so the first is free and level 0 shows 20 as its
    // next price.
    const auto step = [&](float seconds, float spots, int price) {
      LevelUpgradeData::Step s;
      s.m_Values = {{LevelUpgrade::MACHINE_FREQUENCY, seconds}, {LevelUpgrade::MACHINE_SPOTS, spots}};
      s.m_Need = {money, price};
      return s;
    };
    data.m_Steps = {step(6, 5, 0), step(5, 8, 20), step(4, 12, 40)};
    mine = &world.CreateObject("Extractor_Wood");
    other = &world.CreateObject("Extractor_Gold");
  }
  // Bypasses Upgrade, so that levels out of range can be stored too.
  void SaveLevel(eng::Object& _Object, int _Level) { Save().SetObjectState(data.m_SaveKey, _Object, false, _Level); }

  LevelUpgradeData data;
  eng::Object* mine = nullptr;
  eng::Object* other = nullptr;
};

// Saved levels below 0 or past the steps are clamped before any step is read.
TEST_F(LevelUpgradeDataTest, LevelsValuesAndPricesPerObject) {
  struct Row {
    int saved, level;
    float seconds;
    bool max;
    int nextPrice;
  };
  // -3 reads as level 0 and 99 as level 2, the last step, where the next price is 0.
  const Row rows[] = {{0, 0, 6, false, 20}, {1, 1, 5, false, 40}, {2, 2, 4, true, 0}, {-3, 0, 6, false, 20}, {99, 2, 4, true, 0}};
  for (const Row& row : rows) {
    SaveLevel(*mine, row.saved);
    EXPECT_EQ(data.GetLevel(*mine), row.level) << row.saved;
    EXPECT_EQ(data.GetValue(LevelUpgrade::MACHINE_FREQUENCY, *mine), row.seconds) << row.saved;
    EXPECT_EQ(data.IsMax(*mine), row.max) << row.saved;
    EXPECT_EQ(data.GetNextNeed(*mine).m_Amount, row.nextPrice) << row.saved;
  }
  EXPECT_EQ(data.GetLevel(*other), 0);
  eng::LogCapture log;
  // No step holds this type, so the value falls back to 0 with an error in the log.
  EXPECT_EQ(data.GetValue(LevelUpgrade::HUB_CAPACITY, *other), 0);
  EXPECT_TRUE(log.Contains("Can't find any value for the upgrade of type HUB_CAPACITY", eng::LogLevel::Error));
}

TEST_F(LevelUpgradeDataTest, UpgradingPaysAndStopsAtTheLastLevel) {
  ASSERT_EQ(Money(), 50);
  ASSERT_TRUE(data.CanUpgrade(*mine));
  data.SpendCurrencyNeeds(*mine);
  data.Upgrade(*mine);
  EXPECT_EQ(data.GetLevel(*mine), 1);
  EXPECT_EQ(Money(), 30);
  // 30 left is short of the 40 for level 2.
  EXPECT_FALSE(data.CanUpgrade(*mine));  // 40
  stack->GiveCurrency(*money, 10);
  ASSERT_TRUE(data.CanUpgrade(*mine));
  data.SpendCurrencyNeeds(*mine);
  data.Upgrade(*mine);
  EXPECT_EQ(Money(), 0);
  // Money is no longer the obstacle, so only the last level can cause the refusal.
  stack->GiveCurrency(*money, 100);
  EXPECT_FALSE(data.CanUpgrade(*mine));
  data.Upgrade(*mine);
  // Reads the raw saved state, since GetLevel clamps and would hide a stored 3.
  EXPECT_EQ(Save().GetObjectState(data.m_SaveKey, *mine, false), 2);
  EXPECT_EQ(data.GetLevel(*other), 0);
}

TEST_F(LevelUpgradeDataTest, Unlocking) {
  EXPECT_FALSE(data.IsUnlocked(*mine));
  data.Unlock(*mine);
  EXPECT_TRUE(data.IsUnlocked(*mine));
  EXPECT_FALSE(data.IsUnlocked(*other));
  // The flag opens the type even for a machine that was never unlocked.
  data.m_UnlockedAtStart = true;
  EXPECT_TRUE(data.IsUnlocked(*other));
}

}  // namespace
}  // namespace game
