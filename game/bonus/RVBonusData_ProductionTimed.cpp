/*
 * Registers the production record, which adds a field but no behaviour.
 */
#include "game/bonus/RVBonusData_ProductionTimed.h"

#include "engine/data/Fields.h"

namespace game {

ENG_RECORD(RVBonusData_ProductionTimed);

}  // namespace game
