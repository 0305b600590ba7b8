/*
 * Stores the count that the inherited offset logic moves; with no save manager it reads as 0, the
 * same as before the first bonus.
 */
#include "game/bonus/perma/PermaBonusData_EnemyReward.h"

#include "engine/data/Fields.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_RECORD(PermaBonusData_EnemyReward);

int PermaBonusData_EnemyReward::GetValue() const {
  SaveManager* save = SaveManager::Instance();
  return save ? save->GetEnemyRewardOffset() : 0;
}

void PermaBonusData_EnemyReward::SetValue(int _Value) const {
  if (SaveManager* save = SaveManager::Instance()) save->SetEnemyRewardOffset(_Value);
}

}  // namespace game
