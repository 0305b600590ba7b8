/*
 * Applies the same tool test whatever the record's key, after the common availability test.
 */
#include "game/bonus/RVBonusData_GoldenTool.h"

#include "engine/data/Fields.h"
#include "game/bonus/BonusConditions.h"

namespace game {

ENG_RECORD(RVBonusData_GoldenTool);

bool RVBonusData_GoldenTool::CanAppear() const { return IsAvailable() && !BonusConditions::IsToolMaxed(); }

}  // namespace game
