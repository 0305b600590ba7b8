/*
 * Holds just the record macro for this type, with no behaviour.
 */
#include "game/bonus/perma/PermaBonusData_UpgradeTools.h"

#include "engine/data/Fields.h"
#include "game/economy/upgrades/UpgradeData.h"

namespace game {

ENG_RECORD(PermaBonusData_UpgradeTools);

}  // namespace game
