#pragma once
#include "engine/core/Component.h"

namespace eng {
template <class C>
class Fields;
}

namespace eng::ui {

// Fades and locks a group of interface elements together: its alpha multiplies every element
// below it (nested faders multiply), interactable false makes the controls below ignore taps, and
// blocks-touches false makes everything below invisible to hit tests (a fading view is never
// "over the interface").
class Fader : public Component {
 public:
  static void BindFields(Fields<Fader>& f);

  float m_Alpha = 1;
  bool m_Interactable = true;
  bool m_BlocksTouches = true;
};

}  // namespace eng::ui
