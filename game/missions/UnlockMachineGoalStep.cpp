/*
 * Supplies the payment mission with its parts from one machine: the object to point at, the need
 * to mirror, the goal mark and the text's icon. Machine() is asked anew each time, so nothing is
 * cached here.
 */
#include "game/missions/UnlockMachineGoalStep.h"

#include "engine/core/Object.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/machines/GenerateCurrencyBase.h"
#include "game/economy/needs/NeedCurrency.h"

namespace game {

eng::Object* UnlockMachineGoalStep::PaidObject() const {
  GenerateCurrencyBase* machine = Machine();
  return machine ? &machine->GetObject() : nullptr;
}

NeedCurrency* UnlockMachineGoalStep::MirroredNeed() const {
  GenerateCurrencyBase* machine = Machine();
  return machine ? machine->m_NeedCurrency.Get() : nullptr;
}

// Needs a non-null machine: PayGoalStep::Begin returns on a missing reference before it asks this.
bool UnlockMachineGoalStep::IsAlreadyDone() const { return Machine()->IsGenerating(); }

void UnlockMachineGoalStep::SetGoalMark(bool _IsGoal) {
  if (GenerateCurrencyBase* machine = Machine()) machine->SetCurrentGoal(_IsGoal);
}

std::string UnlockMachineGoalStep::WordingIcon() const {
  GenerateCurrencyBase* machine = Machine();
  return machine && machine->m_CurrencyData ? machine->m_CurrencyData->m_SaveKey : "";
}

}  // namespace game
