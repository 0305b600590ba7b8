/*
 * Looks up and advances the level one placed object has reached on a list of steps shared by its
 * type. The record keeps nothing per object: level and unlocked flag are read from and written to
 * the save manager on each call. A purchase runs CanUpgrade, SpendCurrencyNeeds, then Upgrade; the
 * price is found from the current level, so raising the level first would charge for the step
 * after.
 */
#include "game/economy/upgrades/LevelUpgradeData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/framework/feedback/tracking/TrackerManager.h"
#include "game/player/Player.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_RECORD(LevelUpgradeData);
[[maybe_unused]] static const ::eng::TypeInfo& kRegisteredType_LevelUpgradeDataValue =
    ::eng::TypeRegistry::Get().RegisterStruct<LevelUpgradeData::Value>("LevelUpgradeData.Value");
[[maybe_unused]] static const ::eng::TypeInfo& kRegisteredType_LevelUpgradeDataNeed =
    ::eng::TypeRegistry::Get().RegisterStruct<LevelUpgradeData::CurrencyNeed>("LevelUpgradeData.CurrencyNeed");
[[maybe_unused]] static const ::eng::TypeInfo& kRegisteredType_LevelUpgradeDataStep =
    ::eng::TypeRegistry::Get().RegisterStruct<LevelUpgradeData::Step>("LevelUpgradeData.Step");

void LevelUpgradeData::Value::BindFields(eng::Fields<Value>& f) {
  f("m_Upgrade", &Value::m_Upgrade);
  f("m_Value", &Value::m_Value);
}

void LevelUpgradeData::CurrencyNeed::BindFields(eng::Fields<CurrencyNeed>& f) {
  f("m_Data", &CurrencyNeed::m_Data);
  f("m_Amount", &CurrencyNeed::m_Amount).Range(0, 1'000'000'000);
}

// A need without a kind is not affordable even at amount 0, so a step that names no currency can't
// be bought this way.
bool LevelUpgradeData::CurrencyNeed::HasEnough() const {
  const Player* player = Player::Instance();
  return m_Data && player && player->HasCurrency(*m_Data, std::max(m_Amount, 0));
}

void LevelUpgradeData::Step::BindFields(eng::Fields<Step>& f) {
  f("m_Values", &Step::m_Values);
  f("m_Need", &Step::m_Need);
}

void LevelUpgradeData::BindFields(eng::Fields<LevelUpgradeData>& f) {
  f("m_UnlockedAtStart", &LevelUpgradeData::m_UnlockedAtStart);
  f("m_SaveKey", &LevelUpgradeData::m_SaveKey);
  f("m_Steps", &LevelUpgradeData::m_Steps);
}

int LevelUpgradeData::GetLevel(const eng::Object& _Object) const {
  SaveManager* save = SaveManager::Instance();
  const int saved = save ? save->GetObjectState(m_SaveKey, _Object, false) : 0;
  // With 3 steps a saved 5 reads as 2 and a saved -1 as 0. The inner max keeps the upper bound at
  // 0 when there are no steps, because std::clamp needs its bounds in order.
  return std::clamp(saved, 0, std::max(LastIndex(), 0));
}

// The first matching entry of the current step wins. Steps don't inherit from each other: a kind
// listed only in a lower step counts as missing, which logs an error and gives 0.
float LevelUpgradeData::GetValue(LevelUpgrade _Upgrade, const eng::Object& _Object) const {
  if (!m_Steps.empty())
    for (const Value& value : m_Steps[static_cast<std::size_t>(GetLevel(_Object))].m_Values)
      if (value.m_Upgrade == _Upgrade) return value.m_Value;
  const std::vector<std::string>& names = EngEnumNames(static_cast<LevelUpgrade*>(nullptr));
  // A negative enum value becomes a huge index here, so the single comparison below catches both
  // ends and prints the number instead of a name.
  const auto index = static_cast<std::size_t>(_Upgrade);
  eng::Log::Error("Can't find any value for the upgrade of type " +
                  (index < names.size() ? names[index] : std::to_string(static_cast<int>(_Upgrade))));
  return 0;
}

// Also true for an empty list, where the level is 0 and LastIndex() is -1; this keeps GetNextNeed
// from indexing it.
bool LevelUpgradeData::IsMax(const eng::Object& _Object) const { return GetLevel(_Object) >= LastIndex(); }

LevelUpgradeData::CurrencyNeed LevelUpgradeData::GetNextNeed(const eng::Object& _Object) const {
  if (IsMax(_Object)) return {};
  // The price sits on the step being reached: an object at level 1 pays what m_Steps[2] asks.
  CurrencyNeed need = m_Steps[static_cast<std::size_t>(GetLevel(_Object) + 1)].m_Need;
  need.m_Amount = std::max(need.m_Amount, 0);
  return need;
}

bool LevelUpgradeData::CanUpgrade(const eng::Object& _Object) const {
  return !IsMax(_Object) && GetNextNeed(_Object).HasEnough();
}

// Affordability is not tested here, so CanUpgrade has to come first. At the last level the need is
// empty: an amount of 0 is reported and nothing is spent.
void LevelUpgradeData::SpendCurrencyNeeds(const eng::Object& _Object) const {
  const CurrencyNeed need = GetNextNeed(_Object);
  // Reported as soft currency whatever kind pays: the reports group every upgrade price that way.
  if (TrackerManager* tracker = TrackerManager::Instance())
    tracker->SendResourceEvent(TrackerManager::ResourceFlowType::Sink, "Soft", need.m_Amount, "MachineUpgrade", m_SaveKey);
  if (Player* player = Player::Instance(); player && need.m_Data && need.m_Amount > 0)
    player->SpendCurrency(*need.m_Data, need.m_Amount);
}

void LevelUpgradeData::Upgrade(const eng::Object& _Object) const {
  SaveManager* save = SaveManager::Instance();
  if (!save || IsMax(_Object)) return;
  // Builds on the clamped level, so a negative saved number is replaced by 1.
  save->SetObjectState(m_SaveKey, _Object, false, GetLevel(_Object) + 1);
}

bool LevelUpgradeData::IsUnlocked(const eng::Object& _Object) const {
  if (m_UnlockedAtStart) return true;
  SaveManager* save = SaveManager::Instance();
  return save && save->GetObjectState(m_SaveKey + c_UnlockedSuffix, _Object, false) == 1;
}

void LevelUpgradeData::Unlock(const eng::Object& _Object) const {
  if (SaveManager* save = SaveManager::Instance()) save->SetObjectState(m_SaveKey + c_UnlockedSuffix, _Object, false, 1);
}

}  // namespace game
