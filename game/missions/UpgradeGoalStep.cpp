/*
 * Shared checks for upgrade missions; a level above the required one also counts as reached.
 */
#include "game/missions/UpgradeGoalStep.h"

#include "game/economy/upgrades/UpgradeData.h"

namespace game {

bool UpgradeGoalStep::IsUpgradeReached() const { return m_UpgradeData && m_UpgradeData->GetLevel() >= m_UpgradeLevel; }

// True means the step has already been failed, so the caller should stop there.
bool UpgradeGoalStep::FailWhenMissing() {
  const std::string missing = GetMissingReference();
  if (missing.empty()) return false;
  FailMissingReference(missing.c_str());
  return true;
}

}  // namespace game
