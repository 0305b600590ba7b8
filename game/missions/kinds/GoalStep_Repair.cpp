/*
 * Ties the paid step to one Revivable_Repairable: the base class asks here for the object, its
 * need, its state and its goal mark. The accessors look the reference up on each call and give
 * null when it is empty.
 */
#include "game/missions/kinds/GoalStep_Repair.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/world/revive/Revivable_Repairable.h"

namespace game {

ENG_COMPONENT(GoalStep_Repair);

void GoalStep_Repair::BindFields(eng::Fields<GoalStep_Repair>& f) {
  TargetedGoalStep::BindFields(f);
  f("m_Repairable", &GoalStep_Repair::m_Repairable);
}

eng::Object* GoalStep_Repair::PaidObject() const {
  Revivable_Repairable* structure = m_Repairable.Get();
  return structure ? &structure->GetObject() : nullptr;
}

NeedCurrency* GoalStep_Repair::MirroredNeed() const {
  Revivable_Repairable* structure = m_Repairable.Get();
  return structure ? structure->m_NeedCurrency.Get() : nullptr;
}

// Unlike the accessors above this needs m_Repairable to be set; GetMissingReference reports an
// empty one.
bool GoalStep_Repair::IsAlreadyDone() const { return m_Repairable->IsRepaired(); }

void GoalStep_Repair::SetGoalMark(bool _IsGoal) {
  if (Revivable_Repairable* structure = m_Repairable.Get()) structure->SetCurrentGoal(_IsGoal);
}

}  // namespace game
