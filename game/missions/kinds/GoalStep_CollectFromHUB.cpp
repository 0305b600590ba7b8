/*
 * Points the collecting base class at the HUB singleton, with its object as the source and its
 * collection signal as the notification. Both are null when there is no HUB instance.
 */
#include "game/missions/kinds/GoalStep_CollectFromHUB.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/economy/hub/HUB.h"

namespace game {

ENG_COMPONENT(GoalStep_CollectFromHUB);

void GoalStep_CollectFromHUB::BindFields(eng::Fields<GoalStep_CollectFromHUB>& f) { TargetedGoalStep::BindFields(f); }

eng::Object* GoalStep_CollectFromHUB::Source() const {
  HUB* hub = HUB::Instance();
  return hub ? &hub->GetObject() : nullptr;
}

eng::Signal<>* GoalStep_CollectFromHUB::TakenNotification() const {
  HUB* hub = HUB::Instance();
  return hub ? &hub->onCurrencyCollected : nullptr;
}

}  // namespace game
