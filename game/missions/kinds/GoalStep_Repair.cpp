#include "game/missions/kinds/GoalStep_Repair.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/missions/ui/GoalView.h"
#include "game/world/revive/Revivable_Repairable.h"

namespace game {

ENG_COMPONENT(GoalStep_Repair);

void GoalStep_Repair::BindFields(eng::Fields<GoalStep_Repair>& f) {
  TargetedGoalStep::BindFields(f);
  f("m_Repairable", &GoalStep_Repair::m_Repairable);
}

void GoalStep_Repair::Begin() {
  TargetedGoalStep::Begin();
  if (GoalView* panel = Panel()) panel->ChangeRessourcesNeededContainerEnableState(true);
  DrawWording(m_Wording, {}, "");
  if (GoalView* panel = Panel()) panel->Show();
  Revivable_Repairable* structure = m_Repairable.Get();
  if (!structure) {
    FailMissingReference("m_Repairable");
    return;
  }
  if (structure->IsRepaired()) {
    if (GoalView* panel = Panel()) panel->ChangeRessourcesNeededContainerEnableState(false);
    EndLogic();
    return;
  }
  structure->SetCurrentGoal(true);
  NeedCurrency* need = structure->m_NeedCurrency.Get();
  m_Needs.Start(need);
  if (need) m_ValidatedConnection = need->onValidated.Connect(*this, [this] { End(); });
  StartGuiding(structure->GetObject());
}

void GoalStep_Repair::End() {
  m_ValidatedConnection.Disconnect();
  if (Revivable_Repairable* structure = m_Repairable.Get()) structure->SetCurrentGoal(false);
  StopGuiding();
  m_Needs.Stop();
  EndLogic();
}

}  // namespace game
