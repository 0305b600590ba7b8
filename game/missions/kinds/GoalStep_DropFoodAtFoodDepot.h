#pragma once
#include "game/missions/TargetedGoalStep.h"

namespace game {

// Bring food to the food depot: the mission counts deliveries (one per payment the depot takes)
// from 0 and ends at m_Amount; done at once when the depot already holds m_Amount food points.
class GoalStep_DropFoodAtFoodDepot : public TargetedGoalStep {
 public:
  int m_Amount = 3;

  static void BindFields(eng::Fields<GoalStep_DropFoodAtFoodDepot>& f);

  void Begin() override;
  void End() override;
  int GetWordingValueCount() const override { return 1; }
  int GetAmountDropped() const { return m_AmountDropped; }

 private:
  int m_AmountDropped = 0;
  eng::ScopedConnection m_FoodConnection;
};

}  // namespace game
