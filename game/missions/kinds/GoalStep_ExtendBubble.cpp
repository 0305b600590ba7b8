#include "game/missions/kinds/GoalStep_ExtendBubble.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/missions/ui/GoalView.h"
#include "game/world/bubbles/BubbleSpot.h"

namespace game {

ENG_COMPONENT(GoalStep_ExtendBubble);

void GoalStep_ExtendBubble::BindFields(eng::Fields<GoalStep_ExtendBubble>& f) {
  TargetedGoalStep::BindFields(f);
  f("m_BubbleSpot", &GoalStep_ExtendBubble::m_BubbleSpot);
  f("m_InflateUnlock", &GoalStep_ExtendBubble::m_InflateUnlock);
  f("m_InflateLevel", &GoalStep_ExtendBubble::m_InflateLevel).Range(0, 100);
}

bool GoalStep_ExtendBubble::IsDone() const {
  const BubbleSpot* bubble = m_BubbleSpot.Get();
  return m_InflateUnlock ? bubble->IsInflated() : bubble->GetInflateLevel() >= m_InflateLevel;
}

void GoalStep_ExtendBubble::Begin() {
  TargetedGoalStep::Begin();
  BubbleSpot* bubble = m_BubbleSpot.Get();
  if (GoalView* panel = Panel()) panel->ChangeRessourcesNeededContainerEnableState(true);
  DrawWording(m_Wording, {}, "");
  if (GoalView* panel = Panel()) panel->Show();
  if (!bubble) {
    FailMissingReference("m_BubbleSpot");
    return;
  }
  if (IsDone()) {
    if (GoalView* panel = Panel()) panel->ChangeRessourcesNeededContainerEnableState(false);
    EndLogic();
    return;
  }
  bubble->SetIsCurrentGoal(true);
  m_Needs.Start(bubble->GetNeedCurrency());
  m_InflateConnection = bubble->onInflate.Connect(*this, [this](int _Level) {
    if (m_InflateUnlock || _Level >= m_InflateLevel) End();
  });
  StartGuiding(bubble->GetObject());
}

void GoalStep_ExtendBubble::End() {
  m_InflateConnection.Disconnect();
  if (BubbleSpot* bubble = m_BubbleSpot.Get()) bubble->SetIsCurrentGoal(false);
  StopGuiding();
  m_Needs.Stop();
  EndLogic();
}

}  // namespace game
