/*
 * Runs the upgrade step and, for a tutorial, puts a screen filter over the desk's first upgrade
 * button. Begin arranges the desk, connects to upgrades and starts PlaceFilter, which polls once a
 * frame until the upgrade tab is showing, then places the filter, blocks the player and finishes.
 * End may come before or after that moment, so it stops the routine and reads m_IsOnDeskView to
 * learn whether there is a block to lift.
 */
#include "game/missions/kinds/GoalStep_UpgradeCharacter_GoalFilter.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "game/economy/desk/DeskManager.h"
#include "game/economy/desk/DeskView.h"
#include "game/economy/desk/UpgradeButton.h"
#include "game/framework/DVR.h"
#include "game/missions/ui/GoalFilterView.h"
#include "game/missions/ui/GoalView.h"
#include "game/player/Player.h"

namespace game {

ENG_COMPONENT(GoalStep_UpgradeCharacter_GoalFilter);

void GoalStep_UpgradeCharacter_GoalFilter::BindFields(eng::Fields<GoalStep_UpgradeCharacter_GoalFilter>& f) {
  BindUpgradeFields(f);
  using S = GoalStep_UpgradeCharacter_GoalFilter;
  f("m_ButtonFilteredSize", &S::m_ButtonFilteredSize);
  f("m_TutoArrowPosUpgradeButton", &S::m_TutoArrowPosUpgradeButton);
  f("m_TutoArrowRotaUpgradeButton", &S::m_TutoArrowRotaUpgradeButton);
  f("m_TutoArrowSizeUpgradeButton", &S::m_TutoArrowSizeUpgradeButton);
}

GoalStep_UpgradeCharacter_GoalFilter::GoalStep_UpgradeCharacter_GoalFilter() { m_UsesTutoArrow = false; }

void GoalStep_UpgradeCharacter_GoalFilter::Begin() {
  // This bypasses the parent's Begin, which would also turn on the desk view's arrow.
  UpgradeGoalStep::Begin();
  DrawText();
  if (FailWhenMissing()) return;
  if (IsUpgradeReached()) {
    GoalStep::End();
    return;
  }
  m_Delay = c_Delay;
  m_IsOnDeskView = false;
  if (m_IsTuto)
    if (DeskManager* desk = DeskManager::Instance()) desk->FilterUpgrade(*m_UpgradeData);
  ListenToUpgrades();
  StartGuiding(*m_DeskTr, false, !m_IsTuto);
  StopRoutine(m_FilterRoutine);
  if (m_IsTuto) m_FilterRoutine = StartRoutine(PlaceFilter(this));
}

eng::Routine GoalStep_UpgradeCharacter_GoalFilter::PlaceFilter(GoalStep_UpgradeCharacter_GoalFilter* _Self) {
  while (true) {
    const DeskView* view = DeskView::Instance();
    const eng::Object* tab = view ? view->m_UpgradePanel.Get() : nullptr;
    if (view && view->IsVisible() && tab && tab->ActiveInHierarchy() && _Self->IsStarted()) {
      // Time counts down only in frames where the tab is showing, so closing it pauses the wait
      // without restarting it. At 0.02 s a frame, the 0.1 s delay takes about five such frames.
      _Self->m_Delay -= _Self->GetTime().Delta();
      const UpgradeButton* first = _Self->m_Delay <= 0 ? view->GetFirstUpgradeButton() : nullptr;
      if (GoalFilterView* filter = GoalFilterView::Instance(); first && first->m_Button && filter) {
        filter->FilterButton(*first->m_Button, _Self->m_ButtonFilteredSize);
        const glm::vec2 pos = _Self->m_TutoArrowPosUpgradeButton;
        const glm::vec2 size = _Self->m_TutoArrowSizeUpgradeButton;
        filter->SetTutoArrowPosRotaAndSize(pos.x, pos.y, _Self->m_TutoArrowRotaUpgradeButton, size.x, size.y);
        filter->Show();
        if (Player* player = Player::Instance()) player->SetBlocked(true, false);
        _Self->m_IsOnDeskView = true;
        co_return;
      }
    }
    co_await eng::NextFrame{};
  }
}

void GoalStep_UpgradeCharacter_GoalFilter::End() {
  m_UpgradeConnection.Disconnect();
  // If the upgrade is bought before the filter was placed, the routine is still polling and has no
  // other way out of its loop.
  StopRoutine(m_FilterRoutine);
  StopGuiding();
  RestoreDesk();
  if (GoalFilterView* filter = GoalFilterView::Instance()) filter->Hide();
  if (Player* player = Player::Instance(); player && m_IsOnDeskView) player->SetBlocked(false, false);
  if (DVR::PULSING_VFX_MISSIONS_UI) {
    // In this mode ValidateStep takes over the ending, so the panel is not hidden here.
    ValidateStep();
    return;
  }
  if (GoalView* panel = Panel()) panel->Hide();
  GoalStep::End();
}

}  // namespace game
