/*
 * Feeds the saved enemy life multiplier to the base class, whose Apply reads it, adds the offset,
 * floors the sum and writes it back here.
 */
#include "game/bonus/perma/PermaBonusData_EnemyLife.h"

#include "engine/data/Fields.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_RECORD(PermaBonusData_EnemyLife);

float PermaBonusData_EnemyLife::GetValue() const {
  SaveManager* save = SaveManager::Instance();
  return save ? save->GetEnemyLifeMultiplier() : 1.f;
}

void PermaBonusData_EnemyLife::SetValue(float _Value) const {
  if (SaveManager* save = SaveManager::Instance()) save->SetEnemyLifeMultiplier(_Value);
}

}  // namespace game
