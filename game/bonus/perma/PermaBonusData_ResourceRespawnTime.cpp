/*
 * Backs the inherited multiplier logic with the saved resource respawn time; the fallback of 1 is
 * the neutral factor, used when there is no save manager.
 */
#include "game/bonus/perma/PermaBonusData_ResourceRespawnTime.h"

#include "engine/data/Fields.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_RECORD(PermaBonusData_ResourceRespawnTime);

float PermaBonusData_ResourceRespawnTime::GetValue() const {
  SaveManager* save = SaveManager::Instance();
  return save ? save->GetResourceRespawnTimeMultiplier() : 1.f;
}

void PermaBonusData_ResourceRespawnTime::SetValue(float _Value) const {
  if (SaveManager* save = SaveManager::Instance()) save->SetResourceRespawnTimeMultiplier(_Value);
}

}  // namespace game
