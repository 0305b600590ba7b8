#include "game/missions/ui/GoalFilterView.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace game {

ENG_COMPONENT(GoalFilterView);

void GoalFilterView::BindFields(eng::Fields<GoalFilterView>& f) {
  View<GoalFilterView>::BindFields(f);
  f("m_TutoArrow", &GoalFilterView::m_TutoArrow);
  f("m_GoalHoleRT", &GoalFilterView::m_GoalHoleRT);
  f("m_GoalButton", &GoalFilterView::m_GoalButton);
}

void GoalFilterView::SetGoalButtonPos(float _X, float _Y) {
  eng::ui::UiRect* hole = m_GoalHoleRT.Get();
  const eng::ui::UiRect* root = GetObject().GetComponent<eng::ui::UiRect>();
  if (!hole || !root) return;
  glm::vec2 local(0);
  if (!root->ScreenToLocal(glm::vec2(_X, _Y), local)) return;
  // The hole is anchored at the filter's bottom-left corner.
  hole->SetAnchor(glm::vec2(0));
  hole->SetAnchoredPosition(local - root->LocalMin());
}

void GoalFilterView::SetGoalButtonSize(float _Width, float _Height) {
  if (eng::ui::UiRect* hole = m_GoalHoleRT.Get()) hole->SetSize(glm::vec2(_Width, _Height));
}

void GoalFilterView::SetGoalButtonCallBack(eng::ui::ClickAction _Action) {
  if (eng::ui::Button* button = m_GoalButton.Get()) button->SetAction(std::move(_Action));
}

void GoalFilterView::SetTutoArrowPosRotaAndSize(float _X, float _Y, float _Degrees, float _Width, float _Height) {
  eng::ui::UiRect* arrow = m_TutoArrow.Get();
  if (!arrow) return;
  arrow->SetAnchoredPosition(glm::vec2(_X, _Y));
  arrow->m_Rotation = _Degrees;
  arrow->SetSize(glm::vec2(_Width, _Height));
}

void GoalFilterView::FilterButton(const eng::ui::Button& _Button, glm::vec2 _Size) {
  // The filter often opens in the frame its button's view is shown, before that frame's layout:
  // the rectangles lay a canvas shown since then out before they answer, so the hole lands on the
  // button's place of this frame.
  if (const eng::ui::UiRect* rect = _Button.GetObject().GetComponent<eng::ui::UiRect>()) {
    const auto corners = rect->WorldCorners();
    const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
    SetGoalButtonPos(centre.x, centre.y);
  }
  SetGoalButtonSize(_Size.x, _Size.y);
  SetGoalButtonCallBack(_Button.Action());
}

}  // namespace game
