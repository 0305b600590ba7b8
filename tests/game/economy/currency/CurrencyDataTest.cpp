#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/economy/currency/CurrencyData.h"
#include "tests/game/save/SaveTestSupport.h"

namespace game {
namespace {

using testing_support::SaveTest;

class CurrencyDataTest : public SaveTest {};

TEST_F(CurrencyDataTest, ChestRewardTakesTheBaseByKeyAndRoundsHalfToEven) {
  InstallServices({"I_RV_CHESTGOLD_REWARD_AMOUNT=5", "I_RV_CHESTWOOD_REWARD_AMOUNT=3", "I_RV_CHESTDIAMOND_REWARD_AMOUNT=11"});
  SaveManager& save = Open();
  struct Case {
    const char* key;
    int recordAmount;
    float multiplier;
    int expected;
  };
  const Case cases[] = {
      {"Gold", 999, 1.0f, 5},     // the remote amount, never the record's
      {"Gold", 999, 1.5f, 8},     // 7.5 goes to the even 8
      {"Wood", 999, 1.5f, 4},     // 4.5 goes to the even 4
      {"Diamond", 0, 2.0f, 22},
      {"Fish", 20, 1.5f, 30},     // no remote amount: the record's
      {"Fish", 7, 1.5f, 10},      // 10.5 goes to 10
      {"gold", 9, 1.5f, 14},      // keys compare exactly: 13.5 from the record's 9
      {"Fish", 20, 0.0f, 0},
      {"Fish", 1'000'000'000, 1000.0f, std::numeric_limits<std::int32_t>::max()},  // saturates, never wraps
  };
  for (const auto& c : cases) {
    CurrencyData data;
    data.m_SaveKey = c.key;
    data.m_ChestReward = c.recordAmount;
    save.SetChestMultiplier(c.multiplier);
    EXPECT_EQ(data.GetChestReward(), c.expected) << c.key << " x" << c.multiplier;
  }
}

TEST_F(CurrencyDataTest, ChestRewardWithoutSaveOrServicesUsesDefaults) {
  CurrencyData gold;
  gold.m_SaveKey = "Gold";
  gold.m_ChestReward = 1;
  EXPECT_EQ(gold.GetChestReward(), 50);  // the built-in remote default, multiplier 1
  EXPECT_EQ(CurrencyData::ComputeChestReward(5, std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(CurrencyData::ComputeChestReward(5, -2), 0);
  EXPECT_EQ(CurrencyData::ComputeChestReward(5, std::numeric_limits<double>::infinity()),
            std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace game
