/*
 * Reports faulty permanent-bonus records, going through them all instead of stopping at the first
 * error. Check notes in owners which record holds each key, and the static registration enters it
 * among the data checks. The registered lambda drops the result, since the errors are already
 * collected.
 */
#include "game/bonus/perma/PermaBonusCheck.h"

#include <map>
#include <string>

#include "engine/data/DataCheck.h"
#include "engine/data/DataError.h"
#include "engine/data/DataLibrary.h"
#include "game/bonus/BonusManager.h"
#include "game/bonus/perma/PermaBonusData.h"
#include "game/bonus/perma/PermaBonusData_UpgradeCharacter.h"

namespace game {

bool PermaBonusCheck::Check(const eng::DataLibrary& _Library, eng::DataErrors& _Errors) {
  // The list may hold errors from elsewhere, so only growth counts: 3 before and 3 after is a
  // pass.
  const std::size_t before = _Errors.Count();
  std::map<std::string, std::string> owners;  // key -> the record that has it first
  for (const PermaBonusData* data : _Library.LoadAll<PermaBonusData>(BonusManager::c_PermaBonusFolder)) {
    const std::string file = _Library.RecordFile(data->Id());
    // An empty key never enters owners, so two keyless records are not reported as duplicates.
    // emplace keeps the first owner: if A, B and C share a key, B and C both name A.
    if (data->m_BonusKey.empty()) _Errors.Add(file, "/m_BonusKey", "a permanent bonus needs a key");
    else if (const auto [it, first] = owners.emplace(data->m_BonusKey, data->Id()); !first)
      _Errors.Add(file, "/m_BonusKey", "the key \"" + data->m_BonusKey + "\" is already the key of " + it->second);
    // Tested apart from the key, so one record can report both errors.
    if (const auto* upgrade = dynamic_cast<const PermaBonusData_UpgradeCharacter*>(data); upgrade && !upgrade->m_UpgradeData)
      _Errors.Add(file, "/m_UpgradeData", "an upgrade bonus names no upgrade; it is never offered");
  }
  return _Errors.Count() == before;
}

namespace {
const eng::DataCheck::Registration s_CheckPermaBonuses("permanent bonuses", [](const eng::DataLibrary& _Library, eng::DataErrors& _Errors) {
  PermaBonusCheck::Check(_Library, _Errors);
});
}  // namespace

}  // namespace game
