#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/ui/Control.h"

namespace eng::ui {

class UiRect;

enum class SliderDirection { LeftToRight, BottomToTop };

// A value from 0 to 1 set by dragging along the slider's rectangle. The fill rectangle stretches
// from the start to the value, the handle sits at the value. Setting a different value (in code or
// by the finger) raises onValueChanged with the new value.
class Slider : public Control {
 public:
  static void BindFields(Fields<Slider>& f);

  float Value() const { return m_Value; }
  void SetValue(float value);
  // Sets the value without raising the notification.
  void SetValueSilently(float value);

  Signal<float> onValueChanged;

  float m_Value = 0;
  SliderDirection m_Direction = SliderDirection::LeftToRight;
  Ref<UiRect> m_FillRect;
  Ref<UiRect> m_HandleRect;

 protected:
  void OnLateTick() override;
  void OnPointerDown(glm::vec2 screen) override;
  void OnPointerDrag(glm::vec2 screen) override;

 private:
  void Place();
  float ValueAt(glm::vec2 screen) const;
};

}  // namespace eng::ui
