/*
 * Registers the hoverboard record; its duration rule comes from RVBonusData.
 */
#include "game/bonus/RVBonusData_HoverboardTimed.h"

#include "engine/data/Fields.h"

namespace game {

ENG_RECORD(RVBonusData_HoverboardTimed);

}  // namespace game
