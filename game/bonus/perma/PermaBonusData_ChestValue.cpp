/*
 * Applies the offset straight to the save with a floor of 0: a saved 0.3 and an offset of -0.5
 * store 0.
 */
#include "game/bonus/perma/PermaBonusData_ChestValue.h"

#include <algorithm>

#include "engine/data/Fields.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_RECORD(PermaBonusData_ChestValue);

void PermaBonusData_ChestValue::Apply() const {
  if (SaveManager* save = SaveManager::Instance())
    save->SetChestMultiplier(std::max(0.f, save->GetChestMultiplier() + m_PercentOffset));
}

}  // namespace game
