/*
 * Checks bonus records in two ways. CheckRecord writes a message for each problem, for the
 * start-up and tool checks, while Usable answers silently whether a record can be offered at run
 * time. Both demand a template with a Bonus on its root and a resource for a chest; an unknown key
 * is reported by CheckRecord only and does not make Usable fail.
 */
#include "game/bonus/BonusCheck.h"

#include <algorithm>
#include <array>

#include "engine/data/DataCheck.h"
#include "engine/data/DataError.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "game/bonus/Bonus.h"
#include "game/bonus/BonusData.h"
#include "game/bonus/RVBonusData.h"
#include "game/bonus/RVBonusData_Chest.h"

namespace game {

namespace {

// Compared exactly, including case; a new rewarded key has to be added here or its record is
// reported.
constexpr std::array<const char*, 8> c_Keys = {"Chest",           "SuitTimed",  "HoverboardTimed", "GrindTimed",
                                               "BagTimed",        "ProductionTimed", "BagUpgrade", "ToolMaxOut"};

bool HasBonus(const eng::Template& _Template) {
  // The cast also accepts classes derived from Bonus; components on child objects do not count.
  return _Template.RootHasComponent([](const eng::Component& _C) { return dynamic_cast<const Bonus*>(&_C) != nullptr; });
}

}  // namespace

bool BonusCheck::IsKnownKey(const std::string& _Key) {
  return std::any_of(c_Keys.begin(), c_Keys.end(), [&](const char* _K) { return _Key == _K; });
}

bool BonusCheck::Usable(const BonusData& _Data) {
  if (!_Data.m_Template || !HasBonus(*_Data.m_Template)) return false;
  if (const auto* chest = dynamic_cast<const RVBonusData_Chest*>(&_Data)) return chest->m_CurrencyData != nullptr;
  return true;
}

bool BonusCheck::CheckRecord(const eng::DataLibrary& _Library, const BonusData& _Data, eng::DataErrors& _Errors) {
  // The list may already hold errors of other records, so success means that the count has not
  // grown.
  const std::size_t before = _Errors.Count();
  const std::string file = _Library.RecordFile(_Data.Id());
  if (!_Data.m_Template)
    _Errors.Add(file, "/m_Template", "no pickup template; the bonus is never offered");
  else if (!HasBonus(*_Data.m_Template))
    _Errors.Add(file, "/m_Template", "the pickup '" + _Data.m_Template->Id() + "' has no Bonus on its root; the bonus is never offered");
  if (const auto* chest = dynamic_cast<const RVBonusData_Chest*>(&_Data); chest && !chest->m_CurrencyData)
    _Errors.Add(file, "/m_CurrencyData", "a chest without a resource; the bonus is never offered");
  if (dynamic_cast<const RVBonusData*>(&_Data) && !IsKnownKey(_Data.m_BonusKey))
    _Errors.Add(file, "/m_BonusKey", "unknown bonus key \"" + _Data.m_BonusKey + "\": nothing reacts to it");
  return _Errors.Count() == before;
}

bool BonusCheck::Check(const eng::DataLibrary& _Library, eng::DataErrors& _Errors) {
  bool clean = true;
  // CheckRecord stands left of the && so that it runs for every record, even after one has failed.
  for (const BonusData* data : _Library.LoadAll<BonusData>(c_Folder)) clean = CheckRecord(_Library, *data, _Errors) && clean;
  return clean;
}

namespace {
// The game's start-up and outpost-check run this with every other whole-data check.
const eng::DataCheck::Registration s_CheckBonuses("bonuses", [](const eng::DataLibrary& _Library, eng::DataErrors& _Errors) {
  // The result can be dropped because the problems are already in _Errors.
  BonusCheck::Check(_Library, _Errors);
});
}  // namespace

}  // namespace game
