/*
 * Waits for one given unit to be picked up. Begin draws the goal, ends at once if the unit is
 * already gone, and otherwise listens to it and guides the player there.
 */
#include "game/missions/kinds/GoalStep_CollectUniqueCurrency.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"

namespace game {

ENG_COMPONENT(GoalStep_CollectUniqueCurrency);

void GoalStep_CollectUniqueCurrency::BindFields(eng::Fields<GoalStep_CollectUniqueCurrency>& f) {
  TargetedGoalStep::BindFields(f);
  f("m_TargetCurrency", &GoalStep_CollectUniqueCurrency::m_TargetCurrency);
}

void GoalStep_CollectUniqueCurrency::Begin() {
  TargetedGoalStep::Begin();
  Currency* unit = m_TargetCurrency.Get();
  const CurrencyData* kind = unit ? unit->m_CurrencyData : nullptr;
  // Drawn before the unit is checked, so the icon key falls back to an empty string when there is
  // no unit or it has no kind.
  DrawWording(m_Wording, {0, 1}, kind ? kind->m_SaveKey : "");
  ShowPanel();
  // A unit collected in an earlier session is gone from the level: the mission is done.
  if (!unit || unit->IsCollected() || !unit->GetObject().ActiveInHierarchy()) {
    EndLogic();
    return;
  }
  m_CollectedConnection = unit->onCollected.Connect(*this, [this](Currency& _Unit) {
    // The signal passes the collected unit, and only the targeted one, compared by address, ends
    // the step.
    if (&_Unit == m_TargetCurrency.Get()) End();
  });
  StartGuiding(unit->GetObject());
}

void GoalStep_CollectUniqueCurrency::End() {
  StopGuiding();
  m_CollectedConnection.Disconnect();
  EndLogic();
}

}  // namespace game
