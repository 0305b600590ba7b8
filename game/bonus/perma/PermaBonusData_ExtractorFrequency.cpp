/*
 * Reads and writes the saved extractor multiplier for the base class, which does the arithmetic
 * and limits, so SetValue stores what it is given unchecked.
 */
#include "game/bonus/perma/PermaBonusData_ExtractorFrequency.h"

#include "engine/data/Fields.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_RECORD(PermaBonusData_ExtractorFrequency);

float PermaBonusData_ExtractorFrequency::GetValue() const {
  SaveManager* save = SaveManager::Instance();
  return save ? save->GetExtractorFrequencyMultiplier() : 1.f;
}

void PermaBonusData_ExtractorFrequency::SetValue(float _Value) const {
  if (SaveManager* save = SaveManager::Instance()) save->SetExtractorFrequencyMultiplier(_Value);
}

}  // namespace game
