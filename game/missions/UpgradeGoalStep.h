#pragma once
#include "game/economy/upgrades/UpgradeData.h"
#include "game/missions/TargetedGoalStep.h"

namespace game {

class UpgradeData;

// The missions that send the player to the character desk for one character upgrade: where the
// desk stands, which upgrade, and the level that counts as done.
class UpgradeGoalStep : public TargetedGoalStep {
 public:
  eng::Ref<eng::Object> m_DeskTr;
  const UpgradeData* m_UpgradeData = nullptr;
  int m_UpgradeLevel = 1;

  std::string GetMissingReference() const override { return !m_DeskTr ? "m_DeskTr" : !m_UpgradeData ? "m_UpgradeData" : ""; }

 protected:
  template <class C>
  static void BindUpgradeFields(eng::Fields<C>& f) {
    TargetedGoalStep::BindFields(f);
    f("m_DeskTr", &UpgradeGoalStep::m_DeskTr);
    f("m_UpgradeData", &UpgradeGoalStep::m_UpgradeData);
    f("m_UpgradeLevel", &UpgradeGoalStep::m_UpgradeLevel).Range(0, 1000);
  }
  bool IsUpgradeReached() const;
  // Says which reference is missing and ends the step; true when one is.
  bool FailWhenMissing();
};

}  // namespace game
