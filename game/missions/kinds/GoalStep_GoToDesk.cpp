/*
 * Sends the player to the character desk and ends when the desk reports that it was reached. End
 * cuts the subscription, stops the guiding and hides the panel before closing the step through
 * GoalStep::End.
 */
#include "game/missions/kinds/GoalStep_GoToDesk.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/economy/desk/Desk.h"
#include "game/missions/ui/GoalView.h"

namespace game {

ENG_COMPONENT(GoalStep_GoToDesk);

void GoalStep_GoToDesk::BindFields(eng::Fields<GoalStep_GoToDesk>& f) { BindUpgradeFields(f); }

void GoalStep_GoToDesk::Begin() {
  UpgradeGoalStep::Begin();
  // Tested before anything is drawn or connected, so the base End is enough here and the panel
  // never appears.
  if (IsUpgradeReached()) {
    GoalStep::End();
    return;
  }
  DrawWording(m_Wording, {}, "");
  ShowPanel();
  Desk_Character* desk = Desk_Character::Instance();
  if (!m_DeskTr || !desk) {
    FailMissingReference(!m_DeskTr ? "m_DeskTr" : "the scene's Desk_Character");
    return;
  }
  m_ReachedConnection = desk->onReached.Connect(*this, [this] {
    if (IsStarted()) End();
  });
  StartGuiding(*m_DeskTr, false);
}

void GoalStep_GoToDesk::End() {
  m_ReachedConnection.Disconnect();
  StopGuiding();
  if (GoalView* panel = Panel()) panel->Hide();
  GoalStep::End();
}

}  // namespace game
