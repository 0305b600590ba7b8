/*
 * Stores the panel's screen position at creation; without a panel it stays at zero.
 */
#include "game/missions/GoalReward.h"

#include "game/missions/ui/GoalView.h"

namespace game {

void GoalReward::OnCreate() {
  if (GoalView* view = GoalView::Instance()) m_GoalUIPos = view->GetGoalContainerScreenPosition();
}

}  // namespace game
