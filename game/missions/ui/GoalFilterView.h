#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/framework/View.h"

namespace eng::ui {
class UiRect;
}

namespace game {

// A screen filter for teaching one button: everything is darkened except a hole over that button,
// and a button in the hole borrows the real button's action, so a tap there acts like a tap on the
// real one while the rest of the screen takes no touches. A tutorial arrow points at the hole.
class GoalFilterView : public View<GoalFilterView> {
 public:
  eng::Ref<eng::ui::UiRect> m_TutoArrow;
  eng::Ref<eng::ui::UiRect> m_GoalHoleRT;
  eng::Ref<eng::ui::Button> m_GoalButton;

  static void BindFields(eng::Fields<GoalFilterView>& f);

  // The hole's centre, in screen pixels (origin bottom left).
  void SetGoalButtonPos(float _X, float _Y);
  void SetGoalButtonSize(float _Width, float _Height);
  void SetGoalButtonCallBack(eng::ui::ClickAction _Action);
  // The arrow in the hole's space: position, rotation about the screen's axis, size.
  void SetTutoArrowPosRotaAndSize(float _X, float _Y, float _Degrees, float _Width, float _Height);
  // Places the hole over a real button: its centre, its action, and the given size.
  void FilterButton(const eng::ui::Button& _Button, glm::vec2 _Size);
};

}  // namespace game
