/*
 * Holds back a structure's opening until its mission starts: CanUnlock answers from the mission's
 * present state, while the stored callback waits for onStepStarted. Registering only stores the
 * callback, so one left after the mission has started waits for another start signal.
 */
#include "game/missions/GoalUnlockCondition.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/missions/GoalStep.h"

namespace game {

ENG_COMPONENT(GoalUnlockCondition);

void GoalUnlockCondition::BindFields(eng::Fields<GoalUnlockCondition>& f) {
  f("m_StepIndex", &GoalUnlockCondition::m_StepIndex).Range(0, 1000);
  f("m_Goal", &GoalUnlockCondition::m_Goal);
}

void GoalUnlockCondition::OnCreate() {
  GoalStep* goal = m_Goal.Get();
  if (!goal) {
    eng::Log::Error("GoalUnlockCondition " + GetObject().Path() + ": m_Goal is empty; the structure opens at once");
    return;
  }
  m_StartedConnection = goal->onStepStarted.Connect(*this, [this](GoalStep&) { OnGoalStarted(); });
}

bool GoalUnlockCondition::CanUnlock() const {
  const GoalStep* goal = m_Goal.Get();
  // A missing or already finished mission keeps nothing closed.
  return !goal || goal->IsStarted() || goal->IsReached();
}

void GoalUnlockCondition::OnGoalStarted() {
  if (!m_UnlockCallback) return;
  // Emptied before the call, so a callback that registers a new one does not have it wiped
  // afterwards.
  std::function<void()> callback = std::move(m_UnlockCallback);
  m_UnlockCallback = nullptr;
  callback();
}

}  // namespace game
