/*
 * Derives level, value and price of a player upgrade from its steps and, for infinite upgrades,
 * from a formula past the last step. Bought and bonus levels are saved apart: their sum sets the
 * value and the maximum, while the bought level alone sets the price, so a bonus doesn't make the
 * next level dearer. A purchase runs CanUpgrade, SpendCurrencyNeeds, then Upgrade, because each
 * call works out the price or level afresh from the save.
 */
#include "game/economy/upgrades/UpgradeData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/data/Fields.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/framework/feedback/tracking/TrackerManager.h"
#include "game/player/Player.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_RECORD(UpgradeData);
[[maybe_unused]] static const ::eng::TypeInfo& kRegisteredType_UpgradeDataStep =
    ::eng::TypeRegistry::Get().RegisterStruct<UpgradeData::Step>("UpgradeData.Step");

namespace {

constexpr double c_IntMax = std::numeric_limits<std::int32_t>::max();

// Prices and levels are ints in the save and on screen: a price that grows past the int range
// stays at the largest int instead of wrapping, and never goes below 0.
int SaturatedPrice(double _Amount) {
  if (!(_Amount > 0)) return 0;  // also NaN
  if (_Amount >= c_IntMax) return static_cast<int>(c_IntMax);
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  return eng::RoundHalfEvenInt(_Amount);
}

}  // namespace

void UpgradeData::Step::BindFields(eng::Fields<Step>& f) {
  f("m_Amount", &Step::m_Amount).Range(0, 1'000'000'000);
  f("m_Value", &Step::m_Value);
}

void UpgradeData::BindFields(eng::Fields<UpgradeData>& f) {
  f("m_Order", &UpgradeData::m_Order);
  f("m_SaveKey", &UpgradeData::m_SaveKey);
  f("m_CurrencyData", &UpgradeData::m_CurrencyData);
  f("m_Label", &UpgradeData::m_Label);
  f("m_Icon", &UpgradeData::m_Icon);
  f("m_Steps", &UpgradeData::m_Steps);
  f("m_ValueFormat", &UpgradeData::m_ValueFormat);
  f("m_ValueFormatDigitCount", &UpgradeData::m_ValueFormatDigitCount).Range(0, 6);
  f("m_IsInfinite", &UpgradeData::m_IsInfinite);
  f("m_InfiniteValueOffset", &UpgradeData::m_InfiniteValueOffset);
  f("m_InfinitePriceFactor", &UpgradeData::m_InfinitePriceFactor).Range(0, 1000);
  f("m_InfiniteMaxLevelPrice", &UpgradeData::m_InfiniteMaxLevelPrice).Range(0, 1'000'000);
}

int UpgradeData::GetLevel() const {
  SaveManager* save = SaveManager::Instance();
  const int saved = save ? save->GetUpgradeLevel(m_SaveKey) : 0;
  // An infinite upgrade keeps whatever level was saved, raised to 0 if negative. A finite one is
  // held to its steps below, so with 4 steps a saved 9 reads as 3.
  if (m_IsInfinite) return std::max(saved, 0);
  return std::clamp(saved, 0, std::max(LastIndex(), 0));
}

int UpgradeData::GetBonusLevel() const {
  SaveManager* save = SaveManager::Instance();
  return save ? std::max(save->GetUpgradeBonusLevel(m_SaveKey), 0) : 0;
}

int UpgradeData::GetLevelWithBonus() const {
  // Added in 64 bits, since two large ints could overflow before the cap is applied.
  return static_cast<int>(std::min<std::int64_t>(std::int64_t{GetLevel()} + GetBonusLevel(), static_cast<std::int64_t>(c_IntMax)));
}

float UpgradeData::GetValue() const { return GetValue(GetLevelWithBonus()); }

// Past the last step an infinite upgrade grows linearly: steps of 10, 15 and 20 with an offset of
// 2 give 20 + 2 x (4 - 2) = 24 at level 4. A finite one logs an error and stays at its last value.
float UpgradeData::GetValue(int _Level) const {
  if (m_Steps.empty()) return 0;
  const int level = std::max(_Level, 0);
  if (level <= LastIndex()) return m_Steps[static_cast<std::size_t>(level)].m_Value;
  const float last = m_Steps.back().m_Value;
  if (m_IsInfinite)
    return static_cast<float>(static_cast<double>(last) + static_cast<double>(m_InfiniteValueOffset) * (static_cast<double>(level) - LastIndex()));
  eng::Log::Error("Get out of range value, check the case... (" + m_SaveKey + " level " + std::to_string(level) + ")");
  return last;
}

std::string UpgradeData::GetValueFormated(int _Level) const {
  const double value = GetValue(_Level);
  // Large enough for the longest float with six decimals, 47 characters with its sign.
  char buffer[64];
  if (m_ValueFormatDigitCount <= 0)
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(eng::RoundHalfEven(value)));
  else
    std::snprintf(buffer, sizeof buffer, "%.*f", m_ValueFormatDigitCount, value);
  std::string text;
  // Each % becomes the number, so "x%" with two digits and a value of 1.5 gives "x1.50"; a literal
  // % can't be written. The format is copied by hand and not given to snprintf, so its text is not
  // read as conversions.
  for (char c : m_ValueFormat) {
    if (c == '%') text += buffer;
    else text += c;
  }
  return text;
}

std::string UpgradeData::GetCurrentValueFormated() const { return GetValueFormated(GetLevelWithBonus()); }

// On a finite upgrade at its last step this asks for a level out of range, which logs an error, so
// test IsMax first.
std::string UpgradeData::GetNextValueFormated() const {
  const int level = GetLevelWithBonus();
  return GetValueFormated(level < static_cast<int>(c_IntMax) ? level + 1 : level);
}

bool UpgradeData::IsMax() const {
  if (m_IsInfinite) return false;
  // Bonus levels count: with a last index of 5, three bought and two bonus levels are already the
  // maximum.
  return GetLevelWithBonus() >= LastIndex();
}

void UpgradeData::GetNextNeeds(const CurrencyData*& _Kind, int& _Amount) const {
  _Kind = m_CurrencyData;
  _Amount = 0;
  if (m_Steps.empty()) return;
  // The price belongs to the level being bought: at bought level 2 it is the amount of m_Steps[3].
  // The 64-bit sum keeps the + 1 from overflowing.
  const std::int64_t n = std::int64_t{GetLevel()} + 1;
  const int last = LastIndex();
  double amount = 0;
  if (n <= last) {
    amount = m_Steps[static_cast<std::size_t>(n)].m_Amount;
  } else if (m_IsInfinite) {
    // The level used for the price stops at m_InfiniteMaxLevelPrice, so from there on the price is
    // flat while levels can still rise.
    const std::int64_t m = std::min<std::int64_t>(std::max<std::int64_t>(n, 0), m_InfiniteMaxLevelPrice);
    const double grown = std::pow(double{m_InfinitePriceFactor}, static_cast<double>(m - last));
    // Rounded up to whole thousands: with a last index of 4, a last amount of 5000 and a factor of
    // 1.5, level 6 costs 2.25 x 5000 = 11250, so 12000.
    amount = static_cast<double>(eng::RoundHalfEven(std::ceil(grown * m_Steps.back().m_Amount / 1000.0) * 1000.0));
    // Replaces the result above when the power overflowed or the product leaves the int range,
    // where the rounded number can't be used.
    if (!std::isfinite(grown) || grown * m_Steps.back().m_Amount >= c_IntMax) amount = c_IntMax;
  } else {
    eng::Log::Error("Get out of range need, check the case... (" + m_SaveKey + ")");
    amount = m_Steps.back().m_Amount;
  }
  SaveManager* save = SaveManager::Instance();
  const double multiplier = save ? save->GetUpgradeCostMultiplier() : 1.0;
  // Capped before the multiplier and again after it: a multiplier of 0.5 halves even a capped
  // price, and one above 1 can't push it past the largest int.
  _Amount = SaturatedPrice(std::min(amount, c_IntMax) * multiplier);
}

int UpgradeData::GetNextPrice() const {
  const CurrencyData* kind = nullptr;
  int amount = 0;
  GetNextNeeds(kind, amount);
  return amount;
}

bool UpgradeData::CanUpgrade() const {
  // Tested first, so a finite upgrade at its end doesn't reach the error branch of GetNextNeeds.
  if (IsMax()) return false;
  const CurrencyData* kind = nullptr;
  int amount = 0;
  GetNextNeeds(kind, amount);
  const Player* player = Player::Instance();
  return kind && player && player->HasCurrency(*kind, amount);
}

void UpgradeData::SpendCurrencyNeeds() const {
  const CurrencyData* kind = nullptr;
  int amount = 0;
  GetNextNeeds(kind, amount);
  // Reported as soft currency whatever kind pays: the reports group every upgrade price that way.
  if (TrackerManager* tracker = TrackerManager::Instance())
    tracker->SendResourceEvent(TrackerManager::ResourceFlowType::Sink, "Soft", amount, "PlayerUpgrade", m_SaveKey);
  // A free upgrade skips the spending but has still been reported above, with an amount of 0.
  if (Player* player = Player::Instance(); player && kind && amount > 0) player->SpendCurrency(*kind, amount);
}

void UpgradeData::Upgrade() const {
  SaveManager* save = SaveManager::Instance();
  if (!save) return;
  const int level = GetLevel();
  // Looks at the bought level only; the bonus is counted in IsMax, which callers reach through
  // CanUpgrade.
  if (!m_IsInfinite && level >= LastIndex()) return;
  if (level >= static_cast<int>(c_IntMax)) return;
  save->SetUpgradeLevel(m_SaveKey, level + 1);
}

bool UpgradeData::CanAddBonusLevel(int _Count) const {
  if (m_IsInfinite) return true;
  return std::int64_t{GetLevelWithBonus()} + _Count <= LastIndex();
}

void UpgradeData::AddBonusLevel(int _Count) const {
  // All or nothing: with a last index of 5 and a total of 4, adding 1 works and adding 2 changes
  // nothing. MaxBonusAddable tells how many fit.
  if (_Count <= 0 || !CanAddBonusLevel(_Count)) return;
  SaveManager* save = SaveManager::Instance();
  if (!save) return;
  const std::int64_t bonus = std::min<std::int64_t>(std::int64_t{GetBonusLevel()} + _Count, static_cast<std::int64_t>(c_IntMax));
  save->SetUpgradeBonusLevel(m_SaveKey, static_cast<int>(bonus));
}

int UpgradeData::MaxBonusAddable() const {
  // -1 means no limit, so callers must test for it before using the result as a count.
  if (m_IsInfinite) return -1;
  return std::max(LastIndex() - GetLevelWithBonus(), 0);
}

}  // namespace game
