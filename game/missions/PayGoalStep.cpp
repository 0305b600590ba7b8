/*
 * Runs a payment mission: Begin draws the text, checks the references, then marks the target,
 * mirrors its needs and guides the player there. The completion signal leads to End, which takes
 * all this down before the validation route starts.
 */
#include "game/missions/PayGoalStep.h"

#include "engine/core/Object.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/missions/ui/GoalView.h"

namespace game {

void PayGoalStep::Begin() {
  TargetedGoalStep::Begin();
  GoalView* panel = Panel();
  if (panel) panel->ChangeRessourcesNeededContainerEnableState(true);
  DrawWording(m_Wording, {}, WordingIcon());
  if (panel) panel->Show();
  if (const std::string missing = GetMissingReference(); !missing.empty() || !PaidObject()) {
    if (panel) panel->ChangeRessourcesNeededContainerEnableState(false);
    FailMissingReference(missing.empty() ? "the target" : missing.c_str());
    return;
  }
  // Checked before anything is set up, so EndLogic is called directly with nothing to take down.
  if (IsAlreadyDone()) {
    if (panel) panel->ChangeRessourcesNeededContainerEnableState(false);
    EndLogic();
    return;
  }
  SetGoalMark(true);
  m_Needs.Start(MirroredNeed());
  m_CompletionConnection = ConnectCompletion();
  StartGuiding(*PaidObject(), WantsFogZone());
}

eng::ScopedConnection PayGoalStep::ConnectCompletion() {
  NeedCurrency* need = MirroredNeed();
  if (!need) return {};
  return need->onValidated.Connect(*this, [this] { End(); });
}

void PayGoalStep::StopPaying() {
  // Disconnected first, so a further completion signal cannot end the step again.
  m_CompletionConnection.Disconnect();
  SetGoalMark(false);
  StopGuiding();
  m_Needs.Stop();
}

void PayGoalStep::End() {
  StopPaying();
  EndLogic();
}

}  // namespace game
