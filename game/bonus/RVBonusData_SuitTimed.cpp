/*
 * Registers the suit record; its base classes decide when it may appear.
 */
#include "game/bonus/RVBonusData_SuitTimed.h"

#include "engine/data/Fields.h"

namespace game {

ENG_RECORD(RVBonusData_SuitTimed);

}  // namespace game
