/*
 * Counts picks from one pick-up zone until m_Amount is reached. Begin resets the count, draws it
 * and subscribes to the zone and the player's stack; a pick raises the count, while a stack change
 * only refreshes the text and the sell hints.
 */
#include "game/missions/kinds/GoalStep_CollectFromWorkerHouse.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/zones/CurrencyZone_Pickable.h"
#include "game/player/PlayerStack.h"

namespace game {

ENG_COMPONENT(GoalStep_CollectFromWorkerHouse);

void GoalStep_CollectFromWorkerHouse::BindFields(eng::Fields<GoalStep_CollectFromWorkerHouse>& f) {
  TargetedGoalStep::BindFields(f);
  f("m_CurrencyData", &GoalStep_CollectFromWorkerHouse::m_CurrencyData);
  f("m_WorkerHouse", &GoalStep_CollectFromWorkerHouse::m_WorkerHouse);
  f("m_Amount", &GoalStep_CollectFromWorkerHouse::m_Amount).Range(0, 1000000);
}

void GoalStep_CollectFromWorkerHouse::Refresh() {
  const PlayerStack* stack = Stack();
  // Only picks made during this step reduce what is missing. With m_Amount 3 and one pick made, 2
  // are missing, so room for 1 asks the player to sell first.
  const bool tooFull = stack && m_CurrencyData && FreeSpaceFor(*stack, *m_CurrencyData) < m_Amount - m_AmountPicked;
  DrawWording(tooFull ? c_SellPrefix + m_Wording : m_Wording, {m_AmountPicked, m_Amount},
              m_CurrencyData ? m_CurrencyData->m_SaveKey : "");
  EnableSellHints(tooFull);
}

void GoalStep_CollectFromWorkerHouse::Begin() {
  TargetedGoalStep::Begin();
  m_AmountPicked = 0;
  CurrencyZone_Pickable* zone = m_WorkerHouse.Get();
  Refresh();
  ShowPanel();
  if (!zone || !m_CurrencyData) {
    // The Refresh above may have switched the hints on, and this exit does not pass through End.
    EnableSellHints(false);
    FailMissingReference(!zone ? "m_WorkerHouse" : "m_CurrencyData");
    return;
  }
  m_PickConnection = zone->onPickCurrency.Connect(*this, [this] {
    ++m_AmountPicked;
    // The count is redrawn before the completion test, so the panel shows the last pick before the
    // step ends.
    Refresh();
    if (m_AmountPicked >= m_Amount) End();
  });
  if (PlayerStack* stack = Stack()) m_StackConnection = stack->onCurrencyChanged.Connect(*this, [this] { Refresh(); });
  StartGuiding(zone->GetObject());
}

void GoalStep_CollectFromWorkerHouse::End() {
  StopGuiding();
  m_PickConnection.Disconnect();
  m_StackConnection.Disconnect();
  EnableSellHints(false);
  EndLogic();
}

}  // namespace game
