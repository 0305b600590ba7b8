#pragma once
#include "game/missions/GoalReward.h"

namespace game {

class CurrencyData;

// Pays an amount of one currency kind, flying from the mission panel to the player.
class GoalReward_Resources : public GoalReward {
 public:
  const CurrencyData* m_ResourceReward = nullptr;
  int m_Amount = 0;

  static void BindFields(eng::Fields<GoalReward_Resources>& f);

  void GiveReward() override;
  std::string GetRewardIcon() const override;
  int GetRewardAmount() const override { return m_Amount; }
};

}  // namespace game
