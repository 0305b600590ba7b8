#pragma once
#include "game/missions/TargetedGoalStep.h"

namespace game {

class Currency;

// Pick up one particular unit lying in the world (a gold nugget).
class GoalStep_CollectUniqueCurrency : public TargetedGoalStep {
 public:
  eng::Ref<Currency> m_TargetCurrency;

  static void BindFields(eng::Fields<GoalStep_CollectUniqueCurrency>& f);

  void Begin() override;
  int GetWordingValueCount() const override { return 2; }
  int GetWordingIconCount() const override { return 1; }
  std::string GetMissingReference() const override { return !m_TargetCurrency ? "m_TargetCurrency" : ""; }
  void End() override;
  bool CanSkipPanCam() const override { return false; }

 private:
  eng::ScopedConnection m_CollectedConnection;
};

}  // namespace game
