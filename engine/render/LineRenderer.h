#pragma once
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace eng {

template <class C>
class Fields;

// A line through run-time points, drawn as a flat band m_Width wide that turns to face the camera
// (a fishing line, a link between planets). Points are in world space or in the object's space.
class LineRenderer : public Component {
 public:
  void SetPositions(std::vector<glm::vec3> points) { m_Positions = std::move(points); }
  const std::vector<glm::vec3>& Positions() const { return m_Positions; }
  // The points in world space.
  std::vector<glm::vec3> WorldPositions() const;

  static void BindFields(Fields<LineRenderer>& f);

  std::vector<glm::vec3> m_Positions;
  float m_Width = 0.05f;
  glm::vec4 m_Color{1, 1, 1, 1};
  bool m_WorldSpace = true;
  bool m_Loop = false;
};

}  // namespace eng
