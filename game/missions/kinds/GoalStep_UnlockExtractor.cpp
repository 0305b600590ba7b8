/*
 * Supplies the machine for the base class's unlock logic and binds its reference along with the
 * fields of TargetedGoalStep.
 */
#include "game/missions/kinds/GoalStep_UnlockExtractor.h"

#include "engine/data/Fields.h"
#include "game/economy/machines/GenerateCurrency.h"
#include "game/economy/needs/NeedCurrency.h"

namespace game {

ENG_COMPONENT(GoalStep_UnlockExtractor);

void GoalStep_UnlockExtractor::BindFields(eng::Fields<GoalStep_UnlockExtractor>& f) {
  TargetedGoalStep::BindFields(f);
  f("m_Extractor", &GoalStep_UnlockExtractor::m_Extractor);
}

// Converting to the base pointer needs the full GenerateCurrency type, hence the include above.
GenerateCurrencyBase* GoalStep_UnlockExtractor::Machine() const { return m_Extractor.Get(); }

}  // namespace game
