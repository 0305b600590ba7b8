/*
 * Adds the bag's conditions to the purchase check, which runs first and ends the test when it
 * fails.
 */
#include "game/bonus/IAPBonusData_BagUpgrade.h"

#include "engine/data/Fields.h"
#include "game/bonus/BonusConditions.h"

namespace game {

ENG_RECORD(IAPBonusData_BagUpgrade);

bool IAPBonusData_BagUpgrade::CanAppear() const {
  return IAPBonusData::CanAppear() && !BonusConditions::IsSubscribed() && BonusConditions::CanAddBagLevel();
}

}  // namespace game
