/*
 * Counts food deliveries at the depot singleton until m_Amount is reached. Begin resets the count,
 * checks the existing stock, then subscribes and guides the player.
 */
#include "game/missions/kinds/GoalStep_DropFoodAtFoodDepot.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/economy/hub/FoodDepot.h"

namespace game {

ENG_COMPONENT(GoalStep_DropFoodAtFoodDepot);

void GoalStep_DropFoodAtFoodDepot::BindFields(eng::Fields<GoalStep_DropFoodAtFoodDepot>& f) {
  TargetedGoalStep::BindFields(f);
  f("m_Amount", &GoalStep_DropFoodAtFoodDepot::m_Amount).Range(0, 1000000);
}

void GoalStep_DropFoodAtFoodDepot::Begin() {
  TargetedGoalStep::Begin();
  m_AmountDropped = 0;
  DrawWording(m_Wording, {m_Amount}, "");
  ShowPanel();
  FoodDepot* depot = FoodDepot::Instance();
  if (!depot) {
    FailMissingReference("the scene's FoodDepot");
    return;
  }
  // The stock matters only here and is not credited to the count. With m_Amount 3 and 2 points
  // stocked, three more deliveries are still needed.
  if (depot->FoodQuantityStocked() >= m_Amount) {
    EndLogic();
    return;
  }
  m_FoodConnection = depot->onFoodAdded.Connect(*this, [this] {
    ++m_AmountDropped;
    DrawWording(m_Wording, {m_Amount}, "");
    if (m_AmountDropped >= m_Amount) End();
  });
  StartGuiding(depot->GetObject(), false);
}

void GoalStep_DropFoodAtFoodDepot::End() {
  m_FoodConnection.Disconnect();
  StopGuiding();
  EndLogic();
}

}  // namespace game
