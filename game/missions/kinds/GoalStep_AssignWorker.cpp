/*
 * Ends once the worker of one house has an assignment. Begin finishes at once when he already has
 * one; otherwise it subscribes to the house and guides the player there, and the signal leads to
 * End, which undoes both.
 */
#include "game/missions/kinds/GoalStep_AssignWorker.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/world/workers/Revivable_HUBWorkerHouse.h"

namespace game {

ENG_COMPONENT(GoalStep_AssignWorker);

void GoalStep_AssignWorker::BindFields(eng::Fields<GoalStep_AssignWorker>& f) {
  TargetedGoalStep::BindFields(f);
  f("m_WorkerHouse", &GoalStep_AssignWorker::m_WorkerHouse);
}

void GoalStep_AssignWorker::Begin() {
  TargetedGoalStep::Begin();
  DrawWording(m_Wording, {}, "");
  ShowPanel();
  Revivable_HUBWorkerHouse* house = m_WorkerHouse.Get();
  if (!house) {
    FailMissingReference("m_WorkerHouse");
    return;
  }
  if (house->WorkerHasAffectation()) {
    EndLogic();
    return;
  }
  // The signal alone is not enough: the house is asked again, so a notification that leaves the
  // worker without an assignment keeps the step running.
  m_AffectationConnection = house->onWorkerAffectation.Connect(*this, [this] {
    if (IsStarted() && m_WorkerHouse && m_WorkerHouse->WorkerHasAffectation()) End();
  });
  StartGuiding(house->GetObject(), false);
}

void GoalStep_AssignWorker::End() {
  m_AffectationConnection.Disconnect();
  StopGuiding();
  EndLogic();
}

}  // namespace game
