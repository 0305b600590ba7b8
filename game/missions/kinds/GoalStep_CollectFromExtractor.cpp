/*
 * Supplies the collecting base class with the machine's object, its pick signal and its currency
 * kind. Each is looked up through m_Extractor at the time of the call and is null when the
 * reference is empty.
 */
#include "game/missions/kinds/GoalStep_CollectFromExtractor.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/economy/machines/GenerateCurrency.h"

namespace game {

ENG_COMPONENT(GoalStep_CollectFromExtractor);

void GoalStep_CollectFromExtractor::BindFields(eng::Fields<GoalStep_CollectFromExtractor>& f) {
  TargetedGoalStep::BindFields(f);
  f("m_Extractor", &GoalStep_CollectFromExtractor::m_Extractor);
}

eng::Object* GoalStep_CollectFromExtractor::Source() const {
  GenerateCurrency* machine = m_Extractor.Get();
  return machine ? &machine->GetObject() : nullptr;
}

// The signal belongs to the machine, so the returned pointer must not be kept beyond the machine's
// life.
eng::Signal<>* GoalStep_CollectFromExtractor::TakenNotification() const {
  GenerateCurrency* machine = m_Extractor.Get();
  return machine ? &machine->onPickCurrency : nullptr;
}

const CurrencyData* GoalStep_CollectFromExtractor::SourceKind() const {
  GenerateCurrency* machine = m_Extractor.Get();
  return machine ? machine->m_CurrencyData : nullptr;
}

}  // namespace game
