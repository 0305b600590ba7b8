/*
 * Runs a mission step that waits for one upgrade to reach a target level. Begin draws the panel,
 * leaves early when a reference is missing or the level is already there, and otherwise sets up
 * the desk, listens for upgrades and guides the player. The desk's signal then calls End, which
 * undoes that setup before the step finishes.
 */
#include "game/missions/kinds/GoalStep_UpgradeCharacter.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/economy/desk/DeskManager.h"
#include "game/economy/desk/DeskView.h"
#include "game/economy/upgrades/UpgradeData.h"

namespace game {

ENG_COMPONENT(GoalStep_UpgradeCharacter);

void GoalStep_UpgradeCharacter::BindFields(eng::Fields<GoalStep_UpgradeCharacter>& f) { BindUpgradeFields(f); }

void GoalStep_UpgradeCharacter::DrawText() {
  DrawWording(m_Wording, {}, m_UpgradeData ? m_UpgradeData->m_SaveKey : "");
  ShowPanel();
}

void GoalStep_UpgradeCharacter::ListenToUpgrades() {
  DeskManager* desk = DeskManager::Instance();
  if (!desk) return;
  m_UpgradeConnection = desk->onUpgrade.Connect(*this, [this](const UpgradeData& _Data, int _Level, float, bool) {
    // The test is at-least: with a target of 3, a signal for level 2 is ignored and one for level
    // 4 still ends the step.
    if (IsStarted() && &_Data == m_UpgradeData && _Level >= m_UpgradeLevel) End();
  });
}

void GoalStep_UpgradeCharacter::Begin() {
  UpgradeGoalStep::Begin();
  DrawText();
  if (FailWhenMissing()) return;
  if (IsUpgradeReached()) {
    // Nothing is connected or filtered yet, so End and its clean-up are skipped.
    EndLogic();
    return;
  }
  if (m_IsTuto)
    if (DeskManager* desk = DeskManager::Instance()) desk->FilterUpgrade(*m_UpgradeData);
  if (DeskView* view = DeskView::Instance()) view->EnableUpgradeArrow(true, m_UpgradeData);
  ListenToUpgrades();
  StartGuiding(*m_DeskTr, false);
}

void GoalStep_UpgradeCharacter::RestoreDesk() {
  if (DeskManager* desk = DeskManager::Instance()) desk->InitUpgrades();
  if (DeskView* view = DeskView::Instance()) view->EnableUpgradeArrow(false, nullptr);
}

void GoalStep_UpgradeCharacter::End() {
  m_UpgradeConnection.Disconnect();
  RestoreDesk();
  StopGuiding();
  EndLogic();
}

}  // namespace game
