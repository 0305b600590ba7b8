#pragma once
#include "game/missions/UnlockMachineGoalStep.h"

namespace game {

class GenerateCurrencyByHour;

// Unlock the machine that fills over hours and pays its batch on a button: pay its price. Its fog zone only
// shows when nothing is left to pay.
class GoalStep_UnlockExtractorByHour : public UnlockMachineGoalStep {
 public:
  eng::Ref<GenerateCurrencyByHour> m_Extractor;

  static void BindFields(eng::Fields<GoalStep_UnlockExtractorByHour>& f);

 protected:
  GenerateCurrencyBase* Machine() const override;
  bool WantsFogZone() const override;
};

}  // namespace game
