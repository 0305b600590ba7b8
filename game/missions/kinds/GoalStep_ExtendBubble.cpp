/*
 * Answers the questions of the paying base class for one bubble: which object is paid, which need
 * to mirror, whether the goal is already met and which signal completes it. The bubble is also
 * told when it becomes or stops being the current goal.
 */
#include "game/missions/kinds/GoalStep_ExtendBubble.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/world/bubbles/BubbleSpot.h"

namespace game {

ENG_COMPONENT(GoalStep_ExtendBubble);

void GoalStep_ExtendBubble::BindFields(eng::Fields<GoalStep_ExtendBubble>& f) {
  TargetedGoalStep::BindFields(f);
  f("m_BubbleSpot", &GoalStep_ExtendBubble::m_BubbleSpot);
  f("m_InflateUnlock", &GoalStep_ExtendBubble::m_InflateUnlock);
  f("m_InflateLevel", &GoalStep_ExtendBubble::m_InflateLevel).Range(0, 100);
}

eng::Object* GoalStep_ExtendBubble::PaidObject() const {
  BubbleSpot* bubble = m_BubbleSpot.Get();
  return bubble ? &bubble->GetObject() : nullptr;
}

NeedCurrency* GoalStep_ExtendBubble::MirroredNeed() const {
  BubbleSpot* bubble = m_BubbleSpot.Get();
  return bubble ? bubble->GetNeedCurrency() : nullptr;
}

// Requires m_BubbleSpot to be set, as does ConnectCompletion; the other overrides accept an empty
// reference.
bool GoalStep_ExtendBubble::IsAlreadyDone() const {
  const BubbleSpot* bubble = m_BubbleSpot.Get();
  return m_InflateUnlock ? bubble->IsInflated() : bubble->GetInflateLevel() >= m_InflateLevel;
}

void GoalStep_ExtendBubble::SetGoalMark(bool _IsGoal) {
  if (BubbleSpot* bubble = m_BubbleSpot.Get()) bubble->SetIsCurrentGoal(_IsGoal);
}

eng::ScopedConnection GoalStep_ExtendBubble::ConnectCompletion() {
  return m_BubbleSpot->onInflate.Connect(*this, [this](int _Level) {
    // When unlocking, any inflation ends the step. Otherwise, with m_InflateLevel 2, reaching
    // level 1 leaves it running and level 2 ends it.
    if (m_InflateUnlock || _Level >= m_InflateLevel) End();
  });
}

}  // namespace game
