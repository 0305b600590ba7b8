#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace eng {

template <class C>
class Fields;

// The sun: light along its object's forward. The renderer uses the first enabled one; the
// light wraps softly round the models so shadowed sides stay readable.
class DirectionalLight : public Component {
 public:
  glm::vec3 Direction() const;
  static void BindFields(Fields<DirectionalLight>& f);

  glm::vec4 m_Color{1.0f, 0.96f, 0.88f, 1};
  float m_Intensity = 1.0f;
  // 0: hard terminator; 1: light wraps half way round the back.
  float m_Softness = 0.5f;
};

}  // namespace eng
