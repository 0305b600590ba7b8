/*
 * Binds a currency kind's record fields and works out what a chest of that kind pays. The payout
 * is a chain: the save key selects a base amount, the save manager supplies a multiplier, and a
 * static function turns the product into an int. That last step reads no game state, so it gives
 * the same result for the same two numbers.
 */
#include "game/economy/currency/CurrencyData.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/MathUtil.h"
#include "engine/data/Fields.h"
#include "game/economy/currency/Currency.h"
#include "game/framework/DVR.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_RECORD(CurrencyData);

void CurrencyData::BindFields(eng::Fields<CurrencyData>& f) {
  f("m_SaveKey", &CurrencyData::m_SaveKey);
  f("m_Icon", &CurrencyData::m_Icon);
  f("m_Template", &CurrencyData::m_Template).RootNeeds<Currency>("Currency component");
  f("m_IsSoftCurrency", &CurrencyData::m_IsSoftCurrency);
  f("m_IsHardCurrency", &CurrencyData::m_IsHardCurrency);
  f("m_IsInBag", &CurrencyData::m_IsInBag);
  f("m_IsLosable", &CurrencyData::m_IsLosable);
  f("m_CanBeSold", &CurrencyData::m_CanBeSold);
  f("m_SellingPrice", &CurrencyData::m_SellingPrice).Range(0, 1'000'000'000);
  f("m_HasChest", &CurrencyData::m_HasChest);
  f("m_ChestReward", &CurrencyData::m_ChestReward).Range(0, 1'000'000'000);
  f("m_WorkerSuitColor", &CurrencyData::m_WorkerSuitColor);
  f("m_WorkerTopColor", &CurrencyData::m_WorkerTopColor);
  f("m_WorkerEmissiveColor", &CurrencyData::m_WorkerEmissiveColor);
  f("m_MinToolLevel", &CurrencyData::m_MinToolLevel).Range(0, 1000);
  f("m_FishingTemplate", &CurrencyData::m_FishingTemplate);
}

// The key match is exact and case-sensitive, so changing one of these save keys in the data moves
// the kind to its own m_ChestReward.
int CurrencyData::GetChestBaseAmount() const {
  // The remote amounts override the record for the three chest kinds the live tuning covers.
  if (m_SaveKey == "Diamond") return DVR::RV_CHESTDIAMOND_REWARD_AMOUNT;
  if (m_SaveKey == "Wood") return DVR::RV_CHESTWOOD_REWARD_AMOUNT;
  if (m_SaveKey == "Gold") return DVR::RV_CHESTGOLD_REWARD_AMOUNT;
  return m_ChestReward;
}

int CurrencyData::GetChestReward() const {
  double multiplier = 1.0;
  // Without a save manager the multiplier stays 1 and the chest pays its plain base amount.
  if (SaveManager* save = SaveManager::Instance()) multiplier = save->GetChestMultiplier();
  return ComputeChestReward(GetChestBaseAmount(), multiplier);
}

int CurrencyData::ComputeChestReward(int _Base, double _Multiplier) {
  // The multiplier grows with permanent bonuses without limit: compute wide, then keep the result
  // a valid gain (never negative, never past what an int holds).
  const double product = static_cast<double>(_Base) * _Multiplier;
  // NaN needs its own test because it compares false with both bounds and would otherwise reach
  // the int conversion below.
  if (std::isnan(product) || product <= 0) return 0;
  constexpr double kMax = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  if (product >= kMax) return std::numeric_limits<std::int32_t>::max();
  // Exact halves go to the even neighbour: a base of 25 at 1.5 gives 37.5 and pays 38, while 25 at
  // 0.5 gives 12.5 and pays 12.
  return static_cast<int>(eng::RoundHalfEven(product));
}

}  // namespace game
