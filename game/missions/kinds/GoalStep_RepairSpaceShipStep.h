#pragma once
#include <string>

#include "game/missions/PayGoalStep.h"

namespace game {

class Revivable_NewSpaceship;

// Pay one repair step of the spaceship; the panel mirrors that step's needs and the arrow floats
// above the ship. The ship's step notification ends it (after the permanent-bonus choice).
class GoalStep_RepairSpaceShipStep : public PayGoalStep {
 public:
  eng::Ref<Revivable_NewSpaceship> m_SpaceShip;
  int m_StepIndex = 0;
  std::string m_SpaceShipIcon = "Spaceship";

  static void BindFields(eng::Fields<GoalStep_RepairSpaceShipStep>& f);

  GoalStep_RepairSpaceShipStep();
  int GetWordingIconCount() const override { return 1; }
  std::string GetMissingReference() const override;

 protected:
  eng::Object* PaidObject() const override;
  NeedCurrency* MirroredNeed() const override;
  bool IsAlreadyDone() const override;
  void SetGoalMark(bool _IsGoal) override;
  std::string WordingIcon() const override { return m_SpaceShipIcon; }
  bool WantsFogZone() const override { return false; }
  eng::ScopedConnection ConnectCompletion() override;
};

}  // namespace game
