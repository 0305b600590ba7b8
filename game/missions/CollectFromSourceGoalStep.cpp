/*
 * Runs a mission that ends on the first unit taken from a source. Begin draws the text, subscribes
 * to the source and starts the guiding; changes in the player's stack redraw the text through
 * Refresh, and End undoes it all before EndLogic.
 */
#include "game/missions/CollectFromSourceGoalStep.h"

#include "engine/core/Object.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/player/PlayerStack.h"

namespace game {

bool CollectFromSourceGoalStep::IsBagFull() const {
  const PlayerStack* stack = Stack();
  if (!stack) return false;
  // A known kind is measured by the room for that kind; otherwise the bag's overall space decides,
  // and infinite stacking never counts as full.
  if (const CurrencyData* kind = SourceKind()) return FreeSpaceFor(*stack, *kind) <= 0;
  return !stack->IsInfiniteStacking() && stack->GetSpaceLeft() <= 0;
}

void CollectFromSourceGoalStep::Refresh() {
  const bool full = IsBagFull();
  const CurrencyData* kind = SourceKind();
  DrawWording(full ? c_SellPrefix + m_Wording : m_Wording, {}, kind ? kind->m_SaveKey : "");
  EnableSellHints(full);
}

void CollectFromSourceGoalStep::Begin() {
  TargetedGoalStep::Begin();
  eng::Object* source = Source();
  eng::Signal<>* taken = source ? TakenNotification() : nullptr;
  Refresh();
  ShowPanel();
  if (!taken) {
    // Refresh may just have switched the sell hints on, and this path does not go through End,
    // which would switch them off.
    EnableSellHints(false);
    FailMissingReference(MissingSourceName().c_str());
    return;
  }
  m_TakenConnection = taken->Connect(*this, [this] { End(); });
  if (PlayerStack* stack = Stack()) m_StackConnection = stack->onCurrencyChanged.Connect(*this, [this] { Refresh(); });
  StartGuiding(*source, WantsFogZone());
}

void CollectFromSourceGoalStep::End() {
  m_TakenConnection.Disconnect();
  m_StackConnection.Disconnect();
  StopGuiding();
  EnableSellHints(false);
  EndLogic();
}

}  // namespace game
