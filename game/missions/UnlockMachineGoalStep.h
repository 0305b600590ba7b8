#pragma once
#include "game/missions/PayGoalStep.h"

namespace game {

class GenerateCurrencyBase;

// Unlock a production machine by paying its price; the text's icon is the kind it makes and the
// machine shows its price as the current goal meanwhile. Done at once when it already produces.
class UnlockMachineGoalStep : public PayGoalStep {
 public:
  int GetWordingIconCount() const override { return 1; }
  std::string GetMissingReference() const override { return Machine() ? "" : "m_Extractor"; }

 protected:
  virtual GenerateCurrencyBase* Machine() const = 0;
  eng::Object* PaidObject() const override;
  NeedCurrency* MirroredNeed() const override;
  bool IsAlreadyDone() const override;
  void SetGoalMark(bool _IsGoal) override;
  std::string WordingIcon() const override;
};

}  // namespace game
