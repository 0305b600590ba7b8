#pragma once
#include "game/missions/PayGoalStep.h"

namespace game {

class Revivable_Repairable;

// Pay a structure back into working order (a bridge, a barricade, a house). The panel lists what it
// still needs; the camera always shows it.
class GoalStep_Repair : public PayGoalStep {
 public:
  eng::Ref<Revivable_Repairable> m_Repairable;

  static void BindFields(eng::Fields<GoalStep_Repair>& f);

  std::string GetMissingReference() const override { return !m_Repairable ? "m_Repairable" : ""; }
  bool CanSkipPanCam() const override { return false; }

 protected:
  eng::Object* PaidObject() const override;
  NeedCurrency* MirroredNeed() const override;
  bool IsAlreadyDone() const override;
  void SetGoalMark(bool _IsGoal) override;
};

}  // namespace game
