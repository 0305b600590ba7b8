/*
 * Redraws the panel's resource lines from a structure's needs on each change of the needs or of
 * the player's stack. Start draws once before subscribing, so the lines are right before the first
 * change arrives.
 */
#include "game/missions/NeedsMirror.h"

#include "game/economy/needs/NeedCurrency.h"
#include "game/missions/ui/GoalView.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"

namespace game {

void NeedsMirror::Start(NeedCurrency* _Need) {
  // Drops the previous need's subscriptions and lines, so a restart does not mix two structures.
  Stop();
  GoalView* panel = GoalView::Instance();
  if (!_Need || _Need->GetNeeds().empty()) {
    if (panel) panel->ChangeRessourcesNeededContainerEnableState(false);
    return;
  }
  m_Running = true;
  m_NeedCurrency.Reset(_Need);
  UpdateUI();
  if (panel) panel->ChangeRessourcesNeededContainerEnableState(true);
  m_NeedConnection = _Need->onChanged.Connect(*_Need, [this] { UpdateUI(); });
  Player* player = Player::Instance();
  if (PlayerStack* stack = player ? player->m_Stack.Get() : nullptr)
    m_StackConnection = stack->onCurrencyChanged.Connect(*stack, [this] { UpdateUI(); });
}

void NeedsMirror::UpdateUI() {
  GoalView* panel = GoalView::Instance();
  NeedCurrency* need = m_NeedCurrency.Get();
  if (!panel || !need) return;
  Player* player = Player::Instance();
  for (const NeedCurrency::Need& n : need->GetNeeds()) {
    if (!n.m_Data) continue;
    const int remaining = n.GetRemCount();
    const int carried = player ? player->GetCurrencyCount(*n.m_Data) : 0;
    // With 5 remaining, carrying 3 passes false and carrying 5 passes true.
    panel->AddRessourcesNeededLine(remaining, *n.m_Data, carried >= remaining);
  }
}

void NeedsMirror::Stop() {
  m_NeedConnection.Disconnect();
  m_StackConnection.Disconnect();
  m_NeedCurrency.Reset();
  // A mirror that is not running leaves the panel alone, so destroying an idle one cannot clear
  // another's lines.
  if (!m_Running) return;
  m_Running = false;
  if (GoalView* panel = GoalView::Instance()) panel->CleanCurrencyLines();
}

}  // namespace game
