#pragma once
#include <glm/vec2.hpp>

#include "engine/routine/Routine.h"
#include "game/missions/kinds/GoalStep_UpgradeCharacter.h"

namespace game {

// The teaching variant of the upgrade mission. As a tutorial step the desk shows only this
// upgrade and, a moment after its upgrade tab has opened, the goal filter leaves only the first
// upgrade button open while the player stands still; there is no camera move. Otherwise the
// camera shows the desk and the filter never appears.
class GoalStep_UpgradeCharacter_GoalFilter : public GoalStep_UpgradeCharacter {
 public:
  static constexpr float c_Delay = 0.1f;

  glm::vec2 m_ButtonFilteredSize{300, 120};
  glm::vec2 m_TutoArrowPosUpgradeButton{0, -120};
  float m_TutoArrowRotaUpgradeButton = 0;
  glm::vec2 m_TutoArrowSizeUpgradeButton{80, 80};

  static void BindFields(eng::Fields<GoalStep_UpgradeCharacter_GoalFilter>& f);

  GoalStep_UpgradeCharacter_GoalFilter();
  void Begin() override;
  void End() override;
  bool IsFilterPlaced() const { return m_IsOnDeskView; }

 private:
  static eng::Routine PlaceFilter(GoalStep_UpgradeCharacter_GoalFilter* _Self);

  float m_Delay = c_Delay;
  bool m_IsOnDeskView = false;
  eng::RoutineHandle m_FilterRoutine;
};

}  // namespace game
