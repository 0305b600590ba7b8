#include "game/missions/kinds/GoalStep_RepairSpaceShip.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/framework/FSMManager.h"
#include "game/world/spaceship/Revivable_SpaceShip.h"

namespace game {

ENG_COMPONENT(GoalStep_RepairSpaceShip);

void GoalStep_RepairSpaceShip::BindFields(eng::Fields<GoalStep_RepairSpaceShip>& f) {
  TargetedGoalStep::BindFields(f);
  f("m_SpaceShip", &GoalStep_RepairSpaceShip::m_SpaceShip);
  f("m_SpaceShipIcon", &GoalStep_RepairSpaceShip::m_SpaceShipIcon);
}

GoalStep_RepairSpaceShip::GoalStep_RepairSpaceShip() { m_GoalArrowOffset = glm::vec3(0, 3, 0); }

eng::Object* GoalStep_RepairSpaceShip::PaidObject() const {
  Revivable_SpaceShip* ship = m_SpaceShip.Get();
  return ship ? &ship->GetObject() : nullptr;
}

NeedCurrency* GoalStep_RepairSpaceShip::MirroredNeed() const {
  Revivable_SpaceShip* ship = m_SpaceShip.Get();
  return ship ? ship->m_NeedCurrency.Get() : nullptr;
}

eng::ScopedConnection GoalStep_RepairSpaceShip::ConnectCompletion() {
  return FSMManager::onGamePhaseChanged.Connect(*this, [this](GamePhase, GamePhase _New) {
    if (_New == GamePhase::WAITING_TO_LAUNCH) End();
  });
}

// The level hides the mission panel in the same broadcast, which would stop its animation and
// with it the reward: the result is taken at once instead.
void GoalStep_RepairSpaceShip::End() {
  if (!IsStarted()) return;
  StopPaying();
  OnValidationDone();
}

}  // namespace game
