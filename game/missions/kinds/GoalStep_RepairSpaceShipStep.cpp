/*
 * Points the paid step at a single repair step of the ship, chosen by m_StepIndex. The same index
 * selects the need to mirror and the test for being already done, so both speak of the same step.
 * Completion comes from the ship's onStepReached signal, which calls End.
 */
#include "game/missions/kinds/GoalStep_RepairSpaceShipStep.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/world/spaceship/Revivable_NewSpaceship.h"

namespace game {

ENG_COMPONENT(GoalStep_RepairSpaceShipStep);

void GoalStep_RepairSpaceShipStep::BindFields(eng::Fields<GoalStep_RepairSpaceShipStep>& f) {
  TargetedGoalStep::BindFields(f);
  f("m_SpaceShip", &GoalStep_RepairSpaceShipStep::m_SpaceShip);
  f("m_StepIndex", &GoalStep_RepairSpaceShipStep::m_StepIndex).Range(0, 100);
  f("m_SpaceShipIcon", &GoalStep_RepairSpaceShipStep::m_SpaceShipIcon);
}

// Replaces the arrow offset inherited from the base: 3 units up the y axis.
GoalStep_RepairSpaceShipStep::GoalStep_RepairSpaceShipStep() { m_GoalArrowOffset = glm::vec3(0, 3, 0); }

std::string GoalStep_RepairSpaceShipStep::GetMissingReference() const {
  const Revivable_NewSpaceship* ship = m_SpaceShip.Get();
  if (!ship) return "m_SpaceShip";
  // A set ship is not enough: an index for which it has no need is reported too, since
  // MirroredNeed would return null for it.
  if (!ship->GetStepNeeds(m_StepIndex)) return "m_StepIndex (no such step with a need)";
  return "";
}

eng::Object* GoalStep_RepairSpaceShipStep::PaidObject() const {
  Revivable_NewSpaceship* ship = m_SpaceShip.Get();
  return ship ? &ship->GetObject() : nullptr;
}

NeedCurrency* GoalStep_RepairSpaceShipStep::MirroredNeed() const {
  Revivable_NewSpaceship* ship = m_SpaceShip.Get();
  return ship ? ship->GetStepNeeds(m_StepIndex) : nullptr;
}

// Relies on m_SpaceShip being set, which GetMissingReference checks first of all.
bool GoalStep_RepairSpaceShipStep::IsAlreadyDone() const { return m_SpaceShip->IsStepReached(m_StepIndex); }

void GoalStep_RepairSpaceShipStep::SetGoalMark(bool _IsGoal) {
  if (Revivable_NewSpaceship* ship = m_SpaceShip.Get()) ship->SetIsCurrentGoal(_IsGoal);
}

eng::ScopedConnection GoalStep_RepairSpaceShipStep::ConnectCompletion() {
  return m_SpaceShip->onStepReached.Connect(*this, [this](int) { End(); });
}

}  // namespace game
