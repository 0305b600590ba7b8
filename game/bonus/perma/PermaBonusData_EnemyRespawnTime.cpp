/*
 * Gives the base multiplier logic its storage: with the default offset of -0.1, Apply reads 1
 * through GetValue and hands about 0.9 to SetValue.
 */
#include "game/bonus/perma/PermaBonusData_EnemyRespawnTime.h"

#include "engine/data/Fields.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_RECORD(PermaBonusData_EnemyRespawnTime);

float PermaBonusData_EnemyRespawnTime::GetValue() const {
  SaveManager* save = SaveManager::Instance();
  return save ? save->GetEnemyRespawnTimeMultiplier() : 1.f;
}

void PermaBonusData_EnemyRespawnTime::SetValue(float _Value) const {
  if (SaveManager* save = SaveManager::Instance()) save->SetEnemyRespawnTimeMultiplier(_Value);
}

}  // namespace game
