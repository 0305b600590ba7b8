#pragma once
#include "engine/core/Signal.h"
#include "game/missions/UpgradeGoalStep.h"

namespace game {

// Walk onto the character desk. Skipped without a trace when the upgrade it leads to is already
// at its level; ends without the validation animation.
class GoalStep_GoToDesk : public UpgradeGoalStep {
 public:
  static void BindFields(eng::Fields<GoalStep_GoToDesk>& f);

  void Begin() override;
  void End() override;

 private:
  eng::ScopedConnection m_ReachedConnection;
};

}  // namespace game
