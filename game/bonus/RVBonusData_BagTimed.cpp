/*
 * Joins the common availability test with the subscription state, both read at each call.
 */
#include "game/bonus/RVBonusData_BagTimed.h"

#include "engine/data/Fields.h"
#include "game/bonus/BonusConditions.h"

namespace game {

ENG_RECORD(RVBonusData_BagTimed);

bool RVBonusData_BagTimed::CanAppear() const { return IsAvailable() && !BonusConditions::IsSubscribed(); }

}  // namespace game
