#pragma once
#include <glm/vec2.hpp>

#include "engine/routine/Routine.h"
#include "game/missions/kinds/GoalStep_SellResources.h"

namespace game {

// The teaching variant of the sell mission: the goal filter first leaves only the top bar's desk
// button open, then, a moment after the desk view has opened, only its sell-everything button. The
// player stands still meanwhile.
class GoalStep_SellResources_GoalFilter : public GoalStep_SellResources {
 public:
  static constexpr float c_Delay = 0.1f;

  glm::vec2 m_DeskButtonFilteredSize{110, 110};
  glm::vec2 m_TutoArrowPosDeskButton{0, -110};
  float m_TutoArrowRotaDeskButton = 0;
  glm::vec2 m_TutoArrowSizeDeskButton{80, 80};
  glm::vec2 m_SellButtonFilteredSize{300, 110};
  glm::vec2 m_TutoArrowPosSellButton{0, 110};
  float m_TutoArrowRotaSellButton = 180;
  glm::vec2 m_TutoArrowSizeSellButton{80, 80};

  static void BindFields(eng::Fields<GoalStep_SellResources_GoalFilter>& f);

  bool IsOnDeskView() const { return m_IsOnDeskView; }
  bool IsTeaching() const { return m_IsTeaching; }

 protected:
  void StartTeaching() override;
  void StopTeaching() override;
  // Everything is sold and the goal is still not reached: the filter would hold the player for
  // ever, so it goes and the mission waits for the next sale like the plain kind.
  void OnStillShort() override;

 private:
  static eng::Routine WaitForDeskView(GoalStep_SellResources_GoalFilter* _Self);

  float m_Delay = c_Delay;
  bool m_IsOnDeskView = false;
  bool m_IsTeaching = false;
  eng::RoutineHandle m_Routine;
};

}  // namespace game
