#pragma once
#include "engine/core/Signal.h"
#include "game/missions/TargetedGoalStep.h"

namespace game {

class Revivable_HUBWorkerHouse;

// Give a HUB worker something to harvest at his house's assignment panel.
class GoalStep_AssignWorker : public TargetedGoalStep {
 public:
  eng::Ref<Revivable_HUBWorkerHouse> m_WorkerHouse;

  static void BindFields(eng::Fields<GoalStep_AssignWorker>& f);

  void Begin() override;
  void End() override;
  std::string GetMissingReference() const override { return !m_WorkerHouse ? "m_WorkerHouse" : ""; }

 private:
  eng::ScopedConnection m_AffectationConnection;
};

}  // namespace game
