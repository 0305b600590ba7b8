/*
 * Places a box in the world from its object's matrix, reading each axis direction and scale from a
 * matrix column.
 */
#include "engine/physics/BoxVolume.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/data/Fields.h"

namespace eng {

WorldShape BoxVolume::ComputeWorldShape() const {
  const glm::mat4& m = GetTransform().LocalToWorld();
  std::array<glm::vec3, 3> axes{};
  glm::vec3 half{};
  for (int i = 0; i < 3; ++i) {
    glm::vec3 column(m[i]);
    float length = glm::length(column);
    // An axis scaled to zero has no direction, so the plain unit axis stands in and its half size
    // becomes 0.
    axes[static_cast<std::size_t>(i)] = length > 0 ? column / length : glm::vec3(i == 0, i == 1, i == 2);
    half[i] = 0.5f * std::abs(m_Size[i]) * length;
  }
  return WorldShape::Box(glm::vec3(m * glm::vec4(m_Center, 1)), axes, half);
}

void BoxVolume::BindFields(Fields<BoxVolume>& f) {
  TriggerVolume::BindFields(f);
  f("m_Size", &BoxVolume::m_Size);
}

ENG_COMPONENT(BoxVolume);

}  // namespace eng
