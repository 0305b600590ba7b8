/*
 * Holds the storage side of the upgrade price bonus: the base class decides when to offer it and
 * computes the new multiplier, floored at 0.
 */
#include "game/bonus/perma/PermaBonusData_UpgradeCostMultiplier.h"

#include "engine/data/Fields.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_RECORD(PermaBonusData_UpgradeCostMultiplier);

float PermaBonusData_UpgradeCostMultiplier::GetValue() const {
  SaveManager* save = SaveManager::Instance();
  return save ? save->GetUpgradeCostMultiplier() : 1.f;
}

void PermaBonusData_UpgradeCostMultiplier::SetValue(float _Value) const {
  if (SaveManager* save = SaveManager::Instance()) save->SetUpgradeCostMultiplier(_Value);
}

}  // namespace game
