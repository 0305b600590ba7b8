#pragma once
#include "game/missions/GoalReward.h"

namespace game {

class BonusData;

// Pays a bonus without a pickup (a chest, a maxed tool): the bonus manager activates it.
class GoalReward_Bonus : public GoalReward {
 public:
  const BonusData* m_Bonus = nullptr;

  static void BindFields(eng::Fields<GoalReward_Bonus>& f);

  void GiveReward() override;
  std::string GetRewardIcon() const override;
};

}  // namespace game
