#include "game/bonus/perma/PermaBonusData_UpgradeCharacter.h"

#include "engine/core/Log.h"
#include "game/economy/desk/DeskManager.h"
#include "game/economy/upgrades/UpgradeData.h"

namespace game {

bool PermaBonusData_UpgradeCharacter::CanAppear() const {
  return m_UpgradeData && m_BonusLevelCount > 0 && m_UpgradeData->CanAddBonusLevel(m_BonusLevelCount);
}

void PermaBonusData_UpgradeCharacter::Apply() const {
  if (!m_UpgradeData) return;
  if (DeskManager* desk = DeskManager::Instance()) {
    desk->UpgradeBonus(*m_UpgradeData, m_BonusLevelCount, false);
    return;
  }
  // Without a desk the astronaut hears of it when the next planet's desk announces the levels;
  // the levels themselves are kept.
  eng::Log::Warning("[BonusManager] No desk in the scene: " + Id() + " saves its levels without announcing them");
  m_UpgradeData->AddBonusLevel(m_BonusLevelCount);
}

}  // namespace game
