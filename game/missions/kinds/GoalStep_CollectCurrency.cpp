/*
 * Compares what the player carries with m_Amount, once in Begin and again on every stack change,
 * until the count is reached. Each pass also works out whether the missing units still fit in the
 * stack; if not, the wording gets the sell prefix and the sell hints go on. End drops the
 * subscription and the hints.
 */
#include "game/missions/kinds/GoalStep_CollectCurrency.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/player/PlayerStack.h"

namespace game {

ENG_COMPONENT(GoalStep_CollectCurrency);

void GoalStep_CollectCurrency::BindFields(eng::Fields<GoalStep_CollectCurrency>& f) {
  TargetedGoalStep::BindFields(f);
  f("m_CurrencyData", &GoalStep_CollectCurrency::m_CurrencyData);
  f("m_TargetTr", &GoalStep_CollectCurrency::m_TargetTr);
  f("m_Amount", &GoalStep_CollectCurrency::m_Amount).Range(0, 1000000);
  f("m_DisplayGoalOnly", &GoalStep_CollectCurrency::m_DisplayGoalOnly);
}

// True when the free space is smaller than what is still missing. With m_Amount 10 and 4 carried,
// 6 are missing: room for 5 is too little, room for 6 is enough.
bool GoalStep_CollectCurrency::IsStackTooFull(int _Count) const {
  const PlayerStack* stack = Stack();
  return stack && m_CurrencyData && FreeSpaceFor(*stack, *m_CurrencyData) < m_Amount - _Count;
}

void GoalStep_CollectCurrency::Draw(int _Count) {
  std::vector<int> values;
  // The number of values pushed here has to agree with GetWordingValueCount: one when only the
  // goal is shown, otherwise two.
  if (!m_DisplayGoalOnly) values.push_back(_Count);
  values.push_back(m_Amount);
  DrawWording(m_CurrentWording, values, m_CurrencyData ? m_CurrencyData->m_SaveKey : "");
}

void GoalStep_CollectCurrency::Begin() {
  TargetedGoalStep::Begin();
  m_CurrentWording = m_Wording;
  PlayerStack* stack = Stack();
  if (!m_CurrencyData || !m_TargetTr || !stack) {
    ShowPanel();
    FailMissingReference(!m_CurrencyData ? "m_CurrencyData" : !m_TargetTr ? "m_TargetTr" : "the player's stack");
    return;
  }
  const int count = stack->GetCurrencyCount(*m_CurrencyData);
  const bool tooFull = count < m_Amount && IsStackTooFull(count);
  if (tooFull) {
    EnableSellHints(true);
    m_CurrentWording = c_SellPrefix + m_Wording;
  }
  Draw(count);
  ShowPanel();
  if (count >= m_Amount) {
    EnableSellHints(false);
    EndLogic();
    return;
  }
  // Connected only after the reference checks and the early finish, so OnStackChanged can use
  // m_CurrencyData without testing it.
  m_StackConnection = stack->onCurrencyChanged.Connect(*this, [this] { OnStackChanged(); });
  StartGuiding(*m_TargetTr);
}

void GoalStep_CollectCurrency::OnStackChanged() {
  PlayerStack* stack = Stack();
  if (!stack || !IsStarted()) return;
  const int count = stack->GetCurrencyCount(*m_CurrencyData);
  const bool tooFull = IsStackTooFull(count);
  // The plain wording comes back before the completion test, so the final draw does not keep a
  // sell prefix from an earlier change.
  if (!tooFull) m_CurrentWording = m_Wording;
  if (count >= m_Amount) {
    Draw(count);
    End();
    return;
  }
  if (tooFull) m_CurrentWording = c_SellPrefix + m_Wording;
  Draw(count);
  EnableSellHints(tooFull);
}

void GoalStep_CollectCurrency::End() {
  StopGuiding();
  m_StackConnection.Disconnect();
  EnableSellHints(false);
  EndLogic();
}

}  // namespace game
