/*
 * Narrows the inherited level check with one global flag; granting the levels stays entirely with
 * the base class.
 */
#include "game/bonus/perma/PermaBonusData_UpgradeFirerate.h"

#include "engine/data/Fields.h"
#include "game/economy/upgrades/UpgradeData.h"
#include "game/framework/DVR.h"

namespace game {

ENG_RECORD(PermaBonusData_UpgradeFirerate);

bool PermaBonusData_UpgradeFirerate::CanAppear() const {
  return PermaBonusData_UpgradeCharacter::CanAppear() && !DVR::NO_METAL_NO_ENNEMIS;
}

}  // namespace game
