#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace eng {

template <class C>
class Fields;

// A scene's look: fog range and colour and the ambient light, copied into the world's render
// settings when the component becomes active (and by Apply()).
class Environment : public Component {
 public:
  void Apply();
  static void BindFields(Fields<Environment>& f);

  bool m_FogEnabled = true;
  float m_FogStart = 30;
  float m_FogEnd = 80;
  glm::vec4 m_FogColor{0.72f, 0.86f, 0.95f, 1};
  glm::vec3 m_AmbientSky{0.62f, 0.68f, 0.78f};
  glm::vec3 m_AmbientGround{0.42f, 0.38f, 0.34f};

 protected:
  void OnActivate() override { Apply(); }
};

}  // namespace eng
