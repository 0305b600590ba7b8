/*
 * Ties the inherited count logic to the save: with the defaults, Apply turns a stored 4 into 5,
 * and CanAppear then stops offering the bonus.
 */
#include "game/bonus/perma/PermaBonusData_ExtractorCapacity.h"

#include "engine/data/Fields.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_RECORD(PermaBonusData_ExtractorCapacity);

int PermaBonusData_ExtractorCapacity::GetValue() const {
  SaveManager* save = SaveManager::Instance();
  return save ? save->GetExtractorCapacityOffset() : 0;
}

void PermaBonusData_ExtractorCapacity::SetValue(int _Value) const {
  if (SaveManager* save = SaveManager::Instance()) save->SetExtractorCapacityOffset(_Value);
}

}  // namespace game
