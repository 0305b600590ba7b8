/*
 * Gives a bonus as a mission's reward by passing it to the BonusManager, and supplies its icon for
 * the preview.
 */
#include "game/missions/GoalReward_Bonus.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/bonus/BonusData.h"
#include "game/bonus/BonusManager.h"

namespace game {

ENG_COMPONENT(GoalReward_Bonus);

void GoalReward_Bonus::BindFields(eng::Fields<GoalReward_Bonus>& f) {
  GoalReward::BindFields(f);
  f("m_Bonus", &GoalReward_Bonus::m_Bonus);
}

void GoalReward_Bonus::GiveReward() {
  BonusManager* manager = BonusManager::Instance();
  // With either one missing this only warns and returns, so the calling step can still finish.
  if (!m_Bonus || !manager) {
    eng::Log::Warning("[GoalReward_Bonus] " + GetObject().Path() + ": no bonus or no bonus manager; nothing is given");
    return;
  }
  manager->ActivateBonus(*m_Bonus);
}

std::string GoalReward_Bonus::GetRewardIcon() const { return m_Bonus ? m_Bonus->m_Icon : std::string(); }

}  // namespace game
