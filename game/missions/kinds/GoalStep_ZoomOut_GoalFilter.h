#pragma once
#include <glm/vec2.hpp>

#include "game/missions/kinds/GoalStep_ZoomOut.h"

namespace game {

// The teaching variant of the zoom mission: the goal filter leaves only the zoom button open and
// the player waits until it is pressed.
class GoalStep_ZoomOut_GoalFilter : public GoalStep_ZoomOut {
 public:
  glm::vec2 m_ButtonFilteredSize{110, 110};
  glm::vec2 m_TutoArrowPosZoomOutButton{0, -110};
  float m_TutoArrowRotaZoomOutButton = 0;
  glm::vec2 m_TutoArrowSizeZoomOutButton{80, 80};

  static void BindFields(eng::Fields<GoalStep_ZoomOut_GoalFilter>& f);

 protected:
  void ShowGuide() override;
  void HideGuide() override;
};

}  // namespace game
