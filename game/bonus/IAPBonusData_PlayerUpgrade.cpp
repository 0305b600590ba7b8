/*
 * Extends the purchase check; a record naming no upgrade is never offered, as null fails before
 * IsMax is asked.
 */
#include "game/bonus/IAPBonusData_PlayerUpgrade.h"

#include "engine/data/Fields.h"
#include "game/economy/upgrades/UpgradeData.h"

namespace game {

ENG_RECORD(IAPBonusData_PlayerUpgrade);

bool IAPBonusData_PlayerUpgrade::CanAppear() const {
  return IAPBonusData::CanAppear() && m_UpgradeData && !m_UpgradeData->IsMax();
}

}  // namespace game
