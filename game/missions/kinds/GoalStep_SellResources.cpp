/*
 * Follows the player's money through the stack's change signal and ends the step when it reaches
 * m_MoneyGoal. Begin draws the panel, checks its references and the goal, then connects, turns the
 * sell arrows on and calls StartTeaching. Each change redraws the count and leads either to End or
 * to OnStillShort, the hooks by which a derived step adds its own guidance.
 */
#include "game/missions/kinds/GoalStep_SellResources.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/desk/DeskView.h"
#include "game/missions/ui/GoalView.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"

namespace game {

ENG_COMPONENT(GoalStep_SellResources);

void GoalStep_SellResources::BindFields(eng::Fields<GoalStep_SellResources>& f) { BindSellFields(f); }

int GoalStep_SellResources::Money() const {
  Player* player = Player::Instance();
  return player && m_MoneyData ? player->GetCurrencyCount(*m_MoneyData) : 0;
}

void GoalStep_SellResources::Draw() {
  DrawWording(m_Wording, {Money(), m_MoneyGoal}, m_MoneyData ? m_MoneyData->m_SaveKey : "");
}

void GoalStep_SellResources::Begin() {
  GoalStep::Begin();
  GoalView* panel = Panel();
  if (panel) panel->ChangeRessourcesNeededContainerEnableState(false);
  Draw();
  if (panel) panel->Show();
  Player* player = Player::Instance();
  PlayerStack* stack = player ? player->m_Stack.Get() : nullptr;
  if (!m_MoneyData || !stack) {
    FailMissingReference(!m_MoneyData ? "m_MoneyData" : "the player's stack");
    return;
  }
  // With a goal of 5, a player who already has 5 finishes here. Nothing is connected or lit yet,
  // so EndLogic is enough and End is not needed.
  if (Money() >= m_MoneyGoal) {
    EndLogic();
    return;
  }
  m_StackConnection = stack->onCurrencyChanged.Connect(*this, [this] { OnStackChanged(); });
  EnableSellArrows(true);
  StartTeaching();
}

void GoalStep_SellResources::OnStackChanged() {
  if (!IsStarted()) return;
  Draw();
  if (Money() >= m_MoneyGoal) End();
  else OnStillShort();
}

void GoalStep_SellResources::End() {
  m_StackConnection.Disconnect();
  // The variant's guidance is taken down before EndLogic, while the step is still running.
  StopTeaching();
  EnableSellArrows(false);
  EndLogic();
}

void GoalStep_SellResources::EnableSellArrows(bool _Enabled) {
  if (ProgressionView* bar = ProgressionView::Instance()) bar->EnableSellArrow(_Enabled);
  if (DeskView* desk = DeskView::Instance()) desk->EnableSellArrow(_Enabled);
}

}  // namespace game
