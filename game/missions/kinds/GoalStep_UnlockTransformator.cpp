/*
 * Connects the paid step to a Converter: its object and its need go to the base class, and its
 * output zone provides the text's icon. An empty reference gives null or an empty icon name.
 */
#include "game/missions/kinds/GoalStep_UnlockTransformator.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/machines/Converter.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/economy/zones/CurrencyZone_Pickable.h"

namespace game {

ENG_COMPONENT(GoalStep_UnlockTransformator);

void GoalStep_UnlockTransformator::BindFields(eng::Fields<GoalStep_UnlockTransformator>& f) {
  TargetedGoalStep::BindFields(f);
  f("m_Transformator", &GoalStep_UnlockTransformator::m_Transformator);
}

eng::Object* GoalStep_UnlockTransformator::PaidObject() const {
  Converter* converter = m_Transformator.Get();
  return converter ? &converter->GetObject() : nullptr;
}

NeedCurrency* GoalStep_UnlockTransformator::MirroredNeed() const {
  Converter* converter = m_Transformator.Get();
  return converter ? converter->m_NeedCurrency.Get() : nullptr;
}

// Needs m_Transformator to be set, as there is no null check here; GetMissingReference names it
// when it is empty.
bool GoalStep_UnlockTransformator::IsAlreadyDone() const { return m_Transformator->IsRepaired(); }

std::string GoalStep_UnlockTransformator::WordingIcon() const {
  const Converter* converter = m_Transformator.Get();
  const CurrencyZone_Pickable* output = converter ? converter->m_TargetZone.Get() : nullptr;
  // The icon name is the save key of the output's currency; a missing converter, zone or currency
  // type gives an empty string.
  return output && output->m_CurrencyType ? output->m_CurrencyType->m_SaveKey : "";
}

}  // namespace game
