/*
 * Unlike the purchase variant, this asks nothing of the shop itself, just availability and the two
 * bag conditions.
 */
#include "game/bonus/RVBonusData_BagUpgrade.h"

#include "engine/data/Fields.h"
#include "game/bonus/BonusConditions.h"

namespace game {

ENG_RECORD(RVBonusData_BagUpgrade);

bool RVBonusData_BagUpgrade::CanAppear() const {
  return IsAvailable() && !BonusConditions::IsSubscribed() && BonusConditions::CanAddBagLevel();
}

}  // namespace game
