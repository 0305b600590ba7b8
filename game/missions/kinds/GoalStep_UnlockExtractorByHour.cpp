/*
 * Supplies the by-hour machine to the base class's unlock logic and decides from its need whether
 * the fog zone shows.
 */
#include "game/missions/kinds/GoalStep_UnlockExtractorByHour.h"

#include "engine/data/Fields.h"
#include "game/economy/machines/GenerateCurrencyByHour.h"
#include "game/economy/needs/NeedCurrency.h"

namespace game {

ENG_COMPONENT(GoalStep_UnlockExtractorByHour);

void GoalStep_UnlockExtractorByHour::BindFields(eng::Fields<GoalStep_UnlockExtractorByHour>& f) {
  TargetedGoalStep::BindFields(f);
  f("m_Extractor", &GoalStep_UnlockExtractorByHour::m_Extractor);
}

GenerateCurrencyBase* GoalStep_UnlockExtractorByHour::Machine() const { return m_Extractor.Get(); }

bool GoalStep_UnlockExtractorByHour::WantsFogZone() const {
  const NeedCurrency* need = MirroredNeed();
  // A machine with no need at all counts like one with an empty list; a single entry is enough to
  // hold the zone back.
  return !need || need->GetNeeds().empty();
}

}  // namespace game
