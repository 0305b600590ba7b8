/*
 * Filters the upgrade records down to those that can be sold, then tests that the filtered list
 * covers the required keys. Check works on what UsableRecords returns, so a rejected record also
 * counts as missing and one bad file can cause two errors. A registration object at file scope
 * hooks Check into the data checks.
 */
#include "game/economy/upgrades/UpgradeCheck.h"

#include <string>

#include "engine/data/DataCheck.h"
#include "engine/data/DataError.h"
#include "engine/data/DataLibrary.h"
#include "game/economy/upgrades/UpgradeData.h"

namespace game {

namespace {
// Built from the record's id, so it relies on the file being named after it.
std::string FileOf(const eng::DataLibrary& _Library, const UpgradeData& _Data) {
  return _Library.DisplayPath(_Library.Dir() / "records" / UpgradeCheck::c_Folder / (_Data.Id() + ".json"));
}
}  // namespace

std::vector<const UpgradeData*> UpgradeCheck::UsableRecords(const eng::DataLibrary& _Library, eng::DataErrors& _Errors) {
  std::vector<const UpgradeData*> usable;
  for (const UpgradeData* data : _Library.LoadAll<UpgradeData>(c_Folder)) {
    const std::string file = FileOf(_Library, *data);
    bool taken = false;
    // Compared with accepted records only: a rejected one doesn't hold its key, and a later record
    // may still take it.
    for (const UpgradeData* other : usable) taken = taken || other->m_SaveKey == data->m_SaveKey;
    // The first failing test gives the only error, so a record with neither key nor steps is
    // reported for its key alone.
    if (data->m_SaveKey.empty()) _Errors.Add(file, "/m_SaveKey", "no save key; the upgrade is left out");
    else if (data->m_Steps.empty()) _Errors.Add(file, "/m_Steps", "no step; the upgrade is left out");
    else if (!data->m_CurrencyData) _Errors.Add(file, "/m_CurrencyData", "no known currency kind pays it; the upgrade is left out");
    else if (taken) _Errors.Add(file, "/m_SaveKey", "\"" + data->m_SaveKey + "\" is the key of another upgrade; this one is left out");
    else usable.push_back(data);
  }
  return usable;
}

bool UpgradeCheck::Check(const eng::DataLibrary& _Library, eng::DataErrors& _Errors) {
  // The list may already hold errors from elsewhere, so success means that the count did not grow.
  const std::size_t before = _Errors.Count();
  const std::vector<const UpgradeData*> usable = UsableRecords(_Library, _Errors);
  const std::string folder = _Library.DisplayPath(_Library.Dir() / "records" / c_Folder);
  for (const char* key : c_Keys) {
    const UpgradeData* found = nullptr;
    // Keys in this list are unique, so at most one record matches.
    for (const UpgradeData* data : usable)
      if (data->m_SaveKey == key) found = data;
    if (!found) {
      _Errors.Add(folder, "", std::string("no usable upgrade has the key \"") + key + "\"; the astronaut keeps its opening value");
      continue;
    }
    // As a string, == below compares characters; on the raw pointer it would compare addresses.
    const std::string k = key;
    if ((k == "Stacking" || k == "Grinding") && found->m_IsInfinite)
      _Errors.Add(FileOf(_Library, *found), "/m_IsInfinite", "\"" + k + "\" must end: its bonus fills it up to its last step");
  }
  return _Errors.Count() == before;
}

namespace {
// The game's start-up and outpost-check run this with every other whole-data check.
const eng::DataCheck::Registration s_CheckUpgrades("upgrades", [](const eng::DataLibrary& _Library, eng::DataErrors& _Errors) {
  UpgradeCheck::Check(_Library, _Errors);
});
}  // namespace

}  // namespace game
