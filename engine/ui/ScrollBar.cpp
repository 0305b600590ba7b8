/*
 * Maps a value from 0 to 1 to the handle's anchors and turns drags back into values. A press
 * records where the finger and the value were, and each drag is measured from that start. SetValue
 * stores and places before it emits, so listeners see the handle's new anchors.
 */
#include "engine/ui/ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiRect.h"

#include "engine/data/Fields.h"

namespace eng::ui {

ENG_ENUM_NAMES(ScrollDirection, "leftToRight", "bottomToTop");

namespace {
float Clean(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
}  // namespace

void ScrollBar::BindFields(Fields<ScrollBar>& f) {
  Control::BindFields(f);
  f("m_Value", &ScrollBar::m_Value).Range(0, 1);
  f("m_HandleSize", &ScrollBar::m_HandleSize).Range(0, 1);
  f("m_Direction", &ScrollBar::m_Direction);
  f("m_HandleRect", &ScrollBar::m_HandleRect);
}
ENG_COMPONENT(ScrollBar);

void ScrollBar::SetValue(float value) {
  value = Clean(value);
  // An unchanged value stops here, so a listener that writes the same value back does not start a
  // loop.
  if (value == m_Value) return;
  m_Value = value;
  Place();
  onValueChanged.Emit(m_Value);
}

void ScrollBar::Place() {
  UiRect* handle = m_HandleRect.Get();
  if (!handle) return;
  const int axis = m_Direction == ScrollDirection::LeftToRight ? 0 : 1;
  const float size = Clean(m_HandleSize);
  // The value spreads over the space the handle leaves free: size 0.2 and value 0.5 give anchors
  // 0.4 to 0.6.
  handle->m_AnchorMin[axis] = m_Value * (1 - size);
  handle->m_AnchorMax[axis] = m_Value * (1 - size) + size;
}

// Picks up fields that were written directly, without raising the signal.
void ScrollBar::OnLateTick() { Place(); }

float ScrollBar::Along(glm::vec2 screen, float& length) const {
  UiRect* rect = GetObject().GetComponent<UiRect>();
  glm::vec2 local;
  length = 0;
  if (!rect || !rect->ScreenToLocal(screen, local)) return 0;
  const int axis = m_Direction == ScrollDirection::LeftToRight ? 0 : 1;
  length = rect->RectSize()[axis];
  return local[axis];
}

void ScrollBar::OnPointerDown(glm::vec2 screen) {
  float len = 0;
  m_DragStartAlong = Along(screen, len);
  m_DragStartValue = m_Value;
}

void ScrollBar::OnPointerDrag(glm::vec2 screen) {
  float len = 0;
  const float along = Along(screen, len);
  // With a track of 200 and handle size 0.2 the travel is 160, so dragging 80 adds 0.5. A handle
  // that fills the track, or a failed lookup with length 0, leaves no travel and the drag is
  // ignored.
  const float travel = len * (1 - Clean(m_HandleSize));
  if (travel > 0) SetValue(m_DragStartValue + (along - m_DragStartAlong) / travel);
}

}  // namespace eng::ui
