#pragma once
#include "engine/core/Signal.h"
#include "game/missions/UpgradeGoalStep.h"

namespace game {

// Buy a character upgrade at the desk up to a level. A tutorial step shows only that upgrade in
// the desk view, with the view's arrow on it.
class GoalStep_UpgradeCharacter : public UpgradeGoalStep {
 public:
  static void BindFields(eng::Fields<GoalStep_UpgradeCharacter>& f);

  void Begin() override;
  void End() override;
  int GetWordingIconCount() const override { return 1; }

 protected:
  void DrawText();
  void ListenToUpgrades();
  // Gives the desk its whole list back and takes its arrow off.
  void RestoreDesk();

  eng::ScopedConnection m_UpgradeConnection;
};

}  // namespace game
