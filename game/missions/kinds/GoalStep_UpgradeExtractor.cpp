/*
 * Runs a mission step that waits for one production machine to reach an upgrade level. Begin ends
 * the step at once if the level is already there; otherwise it connects to the machine's upgrade
 * signal and guides the player to it, and End drops both.
 */
#include "game/missions/kinds/GoalStep_UpgradeExtractor.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/machines/GenerateCurrency.h"

namespace game {

ENG_COMPONENT(GoalStep_UpgradeExtractor);

void GoalStep_UpgradeExtractor::BindFields(eng::Fields<GoalStep_UpgradeExtractor>& f) {
  TargetedGoalStep::BindFields(f);
  f("m_Extractor", &GoalStep_UpgradeExtractor::m_Extractor);
  f("m_UpgradeLevel", &GoalStep_UpgradeExtractor::m_UpgradeLevel).Range(0, 1000);
}

void GoalStep_UpgradeExtractor::Begin() {
  TargetedGoalStep::Begin();
  GenerateCurrency* machine = m_Extractor.Get();
  // The panel is drawn before the missing-reference check, so the machine may still be null here.
  DrawWording(m_Wording, {}, machine && machine->m_CurrencyData ? machine->m_CurrencyData->m_SaveKey : "");
  ShowPanel();
  if (!machine) {
    FailMissingReference("m_Extractor");
    return;
  }
  if (machine->GetLevel() >= m_UpgradeLevel) {
    EndLogic();
    return;
  }
  m_UpgradeConnection = machine->onUpgrade.Connect(*this, [this] {
    // The signal carries no level, so it is read from the machine: with a target of 3, level 2
    // keeps the step waiting.
    if (IsStarted() && m_Extractor && m_Extractor->GetLevel() >= m_UpgradeLevel) End();
  });
  StartGuiding(machine->GetObject());
}

void GoalStep_UpgradeExtractor::End() {
  m_UpgradeConnection.Disconnect();
  StopGuiding();
  EndLogic();
}

}  // namespace game
