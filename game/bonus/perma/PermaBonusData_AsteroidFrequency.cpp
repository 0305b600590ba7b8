/*
 * Lets the inherited CanAppear and Apply work on the saved asteroid multiplier; without a save
 * manager it reads as 1 and a write is dropped.
 */
#include "game/bonus/perma/PermaBonusData_AsteroidFrequency.h"

#include "engine/data/Fields.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_RECORD(PermaBonusData_AsteroidFrequency);

float PermaBonusData_AsteroidFrequency::GetValue() const {
  SaveManager* save = SaveManager::Instance();
  return save ? save->GetAsteroidFrequencyMultiplier() : 1.f;
}

void PermaBonusData_AsteroidFrequency::SetValue(float _Value) const {
  if (SaveManager* save = SaveManager::Instance()) save->SetAsteroidFrequencyMultiplier(_Value);
}

}  // namespace game
