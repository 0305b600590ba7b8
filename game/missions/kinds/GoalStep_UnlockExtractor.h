#pragma once
#include "game/missions/UnlockMachineGoalStep.h"

namespace game {

class GenerateCurrency;

// Unlock a production machine that fills over time: pay its price.
class GoalStep_UnlockExtractor : public UnlockMachineGoalStep {
 public:
  eng::Ref<GenerateCurrency> m_Extractor;

  static void BindFields(eng::Fields<GoalStep_UnlockExtractor>& f);

 protected:
  GenerateCurrencyBase* Machine() const override;
};

}  // namespace game
