/*
 * Drops currency on a spot and counts what is picked up there until m_Amount is reached. Begin
 * resets the count, subscribes to the spot and to the player's stack, then starts the Launch
 * routine, which waits for the desk to close before it generates the currency and plays the
 * camera. Both signals go through Refresh, which redraws the text and updates the sell hints.
 */
#include "game/missions/kinds/GoalStep_CollectFromAsteroid.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/missions/ui/GoalCurrencySpot.h"
#include "game/player/PlayerStack.h"
#include "game/world/bubbles/BubbleSpot.h"

namespace game {

ENG_COMPONENT(GoalStep_CollectFromAsteroid);

void GoalStep_CollectFromAsteroid::BindFields(eng::Fields<GoalStep_CollectFromAsteroid>& f) {
  TargetedGoalStep::BindFields(f);
  f("m_CurrencyData", &GoalStep_CollectFromAsteroid::m_CurrencyData);
  f("m_AsteroidSpot", &GoalStep_CollectFromAsteroid::m_AsteroidSpot);
  f("m_BubbleSpot", &GoalStep_CollectFromAsteroid::m_BubbleSpot);
  f("m_Amount", &GoalStep_CollectFromAsteroid::m_Amount).Range(0, 1000000);
  f("m_DisplayGoalOnly", &GoalStep_CollectFromAsteroid::m_DisplayGoalOnly);
}

void GoalStep_CollectFromAsteroid::Refresh() {
  const PlayerStack* stack = Stack();
  // What is missing is measured from the picks of this step, not from the carried count. With
  // m_Amount 8 and 3 picked, 5 are missing, so room for 4 turns the sell hints on.
  const bool tooFull = stack && m_CurrencyData && FreeSpaceFor(*stack, *m_CurrencyData) < m_Amount - m_AmountPicked;
  std::vector<int> values;
  if (!m_DisplayGoalOnly) values.push_back(m_AmountPicked);
  values.push_back(m_Amount);
  DrawWording(tooFull ? c_SellPrefix + m_Wording : m_Wording, values, m_CurrencyData ? m_CurrencyData->m_SaveKey : "");
  EnableSellHints(tooFull);
}

void GoalStep_CollectFromAsteroid::Begin() {
  TargetedGoalStep::Begin();
  m_AmountPicked = 0;
  Refresh();
  ShowPanel();
  GoalCurrencySpot* spot = m_AsteroidSpot.Get();
  if (!spot || !m_CurrencyData) {
    // Refresh has already run and may have switched the hints on, so the early exits have to
    // switch them off themselves.
    EnableSellHints(false);
    FailMissingReference(!spot ? "m_AsteroidSpot" : "m_CurrencyData");
    return;
  }
  if (const BubbleSpot* bubble = m_BubbleSpot.Get(); bubble && bubble->IsInflated()) {
    EnableSellHints(false);
    EndLogic();
    return;
  }
  m_CollectedConnection = spot->onCurrencyCollected.Connect(*this, [this](int _Count) {
    // The signal's number replaces the count and is not added to it.
    m_AmountPicked = _Count;
    Refresh();
    if (m_AmountPicked >= m_Amount) End();
  });
  if (PlayerStack* stack = Stack()) m_StackConnection = stack->onCurrencyChanged.Connect(*this, [this] { Refresh(); });
  StartGuiding(spot->GetObject(), true, false);
  // A routine left from an earlier Begin is stopped first, so that two launches cannot both
  // generate currency.
  StopRoutine(m_LaunchRoutine);
  m_LaunchRoutine = StartRoutine(Launch(this));
}

// The asteroid waits for the desk to close so the player sees it fall.
eng::Routine GoalStep_CollectFromAsteroid::Launch(GoalStep_CollectFromAsteroid* _Self) {
  co_await eng::WaitUntil{[_Self] { return !_Self->m_IsDeskOpened; }};
  if (GoalCurrencySpot* spot = _Self->m_AsteroidSpot.Get()) spot->GenerateCurrency();
  _Self->PlayCamera(false);
}

void GoalStep_CollectFromAsteroid::End() {
  // If the step ends while the desk is still open, stopping the routine keeps the asteroid from
  // falling afterwards.
  StopRoutine(m_LaunchRoutine);
  StopGuiding();
  m_CollectedConnection.Disconnect();
  m_StackConnection.Disconnect();
  EnableSellHints(false);
  EndLogic();
}

}  // namespace game
