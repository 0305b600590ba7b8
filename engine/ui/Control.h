#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace eng {
template <class C>
class Fields;
}

namespace eng::ui {

// Base of the elements that react to the finger (buttons, sliders, scroll bars). The interface
// gives a press to the control of the front-most element under the finger, drags while it is
// held, and the release, telling whether the finger is still over the same control. A control takes
// taps only while it and every fader above it are interactable; otherwise it still hides what is
// behind it but does nothing.
class Control : public Component {
 public:
  bool IsInteractable() const;
  void SetInteractable(bool interactable) { m_Interactable = interactable; }
  bool IsPressed() const { return m_Pressed; }

  template <class C>
  static void BindFields(Fields<C>& f) {
    f("m_Interactable", &Control::m_Interactable);
  }

  bool m_Interactable = true;

 protected:
  friend class UiSystem;
  virtual void OnPointerDown(glm::vec2 screen) { (void)screen; }
  virtual void OnPointerDrag(glm::vec2 screen) { (void)screen; }
  virtual void OnPointerUp(glm::vec2 screen, bool over) { (void)screen, (void)over; }
  bool m_Pressed = false;
};

}  // namespace eng::ui
