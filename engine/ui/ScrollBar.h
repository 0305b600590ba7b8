#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/ui/Control.h"

namespace eng::ui {

class UiRect;

enum class ScrollDirection { LeftToRight, BottomToTop };

// A scroll bar: a handle of a given size (fraction of the track) whose position is the value,
// 0 at the start (left or bottom) and 1 at the end. Dragging the handle or setting the value moves
// it and raises onValueChanged.
class ScrollBar : public Control {
 public:
  static void BindFields(Fields<ScrollBar>& f);

  float Value() const { return m_Value; }
  void SetValue(float value);

  Signal<float> onValueChanged;

  float m_Value = 0;
  float m_HandleSize = 0.2f;
  ScrollDirection m_Direction = ScrollDirection::BottomToTop;
  Ref<UiRect> m_HandleRect;

 protected:
  void OnLateTick() override;
  void OnPointerDown(glm::vec2 screen) override;
  void OnPointerDrag(glm::vec2 screen) override;

 private:
  void Place();
  float m_DragStartValue = 0;
  float m_DragStartAlong = 0;
  float Along(glm::vec2 screen, float& length) const;
};

}  // namespace eng::ui
