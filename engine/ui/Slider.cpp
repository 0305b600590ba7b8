/*
 * Converts a finger position into a value from 0 to 1 and shows it through the anchors of the fill
 * and the handle. Unlike a relative drag, a press jumps straight to the finger.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiRect.h"

#include "engine/data/Fields.h"

namespace eng::ui {

ENG_ENUM_NAMES(SliderDirection, "leftToRight", "bottomToTop");

namespace {
// Non-finite input becomes 0, as clamping alone would let NaN through.
float Clean(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
}  // namespace

void Slider::BindFields(Fields<Slider>& f) {
  Control::BindFields(f);
  f("m_Value", &Slider::m_Value).Range(0, 1);
  f("m_Direction", &Slider::m_Direction);
  f("m_FillRect", &Slider::m_FillRect);
  f("m_HandleRect", &Slider::m_HandleRect);
}
ENG_COMPONENT(Slider);

void Slider::SetValue(float value) {
  value = Clean(value);
  if (value == m_Value) return;
  m_Value = value;
  Place();
  onValueChanged.Emit(m_Value);
}

void Slider::SetValueSilently(float value) {
  m_Value = Clean(value);
  Place();
}

void Slider::Place() {
  const int axis = m_Direction == SliderDirection::LeftToRight ? 0 : 1;
  // Either part may be absent; the other is still placed.
  if (UiRect* fill = m_FillRect.Get()) {
    fill->m_AnchorMin[axis] = 0;
    fill->m_AnchorMax[axis] = m_Value;
  }
  if (UiRect* handle = m_HandleRect.Get()) handle->m_AnchorMin[axis] = handle->m_AnchorMax[axis] = m_Value;
}

// Brings the parts in line with fields written directly, without a signal.
void Slider::OnLateTick() { Place(); }

float Slider::ValueAt(glm::vec2 screen) const {
  UiRect* rect = GetObject().GetComponent<UiRect>();
  glm::vec2 local;
  // Returning the current value makes SetValue see no change, so nothing is emitted.
  if (!rect || !rect->ScreenToLocal(screen, local)) return m_Value;
  const int axis = m_Direction == SliderDirection::LeftToRight ? 0 : 1;
  const float len = rect->RectSize()[axis];
  // With the start at -100 and length 200, a finger at 50 gives 150 / 200 = 0.75. Positions past
  // the ends are clamped in SetValue.
  return len > 0 ? (local[axis] - rect->LocalMin()[axis]) / len : m_Value;
}

void Slider::OnPointerDown(glm::vec2 screen) { SetValue(ValueAt(screen)); }
void Slider::OnPointerDrag(glm::vec2 screen) { SetValue(ValueAt(screen)); }

}  // namespace eng::ui
