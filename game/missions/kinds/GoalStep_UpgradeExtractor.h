#pragma once
#include "engine/core/Signal.h"
#include "game/missions/TargetedGoalStep.h"

namespace game {

class GenerateCurrency;

// Raise a production machine to an upgrade level with its upgrade widget.
class GoalStep_UpgradeExtractor : public TargetedGoalStep {
 public:
  eng::Ref<GenerateCurrency> m_Extractor;
  int m_UpgradeLevel = 1;

  static void BindFields(eng::Fields<GoalStep_UpgradeExtractor>& f);

  void Begin() override;
  void End() override;
  int GetWordingIconCount() const override { return 1; }
  std::string GetMissingReference() const override { return !m_Extractor ? "m_Extractor" : ""; }

 private:
  eng::ScopedConnection m_UpgradeConnection;
};

}  // namespace game
