#pragma once
#include "game/missions/NeedsMirror.h"
#include "game/missions/TargetedGoalStep.h"

namespace game {

class Revivable_Repairable;

// Pay a structure back into working order (a bridge, a barricade, a house). The panel lists what it
// still needs; the camera always shows it.
class GoalStep_Repair : public TargetedGoalStep {
 public:
  eng::Ref<Revivable_Repairable> m_Repairable;

  static void BindFields(eng::Fields<GoalStep_Repair>& f);

  void Begin() override;
  int GetWordingValueCount() const override { return 0; }
  int GetWordingIconCount() const override { return 0; }
  std::string GetMissingReference() const override { return !m_Repairable ? "m_Repairable" : ""; }
  void End() override;
  bool CanSkipPanCam() const override { return false; }

 private:
  NeedsMirror m_Needs;
  eng::ScopedConnection m_ValidatedConnection;
};

}  // namespace game
