/*
 * Places a capsule in the world as a core segment along the chosen local axis plus a radius.
 */
#include "engine/physics/CapsuleVolume.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/data/Fields.h"

namespace eng {

WorldShape CapsuleVolume::ComputeWorldShape() const {
  const glm::mat4& m = GetTransform().LocalToWorld();
  int axis = std::clamp(m_Axis, 0, 2);
  glm::vec3 column(m[axis]);
  float axisScale = glm::length(column);
  glm::vec3 direction = axisScale > 0 ? column / axisScale : glm::vec3(0, 1, 0);
  float radiusScale = std::max(glm::length(glm::vec3(m[(axis + 1) % 3])), glm::length(glm::vec3(m[(axis + 2) % 3])));
  float radius = m_Radius * radiusScale;
  // Height 2 and radius 0.5 without scale give 0.5, so the ends reach 1 from the centre; a height
  // below twice the radius leaves a core of no length, a sphere.
  float halfCore = std::max(0.f, 0.5f * m_Height * axisScale - radius);
  glm::vec3 center(m * glm::vec4(m_Center, 1));
  return WorldShape::Capsule(center - direction * halfCore, center + direction * halfCore, radius);
}

void CapsuleVolume::BindFields(Fields<CapsuleVolume>& f) {
  TriggerVolume::BindFields(f);
  f("m_Radius", &CapsuleVolume::m_Radius).Range(0, 1e6);
  f("m_Height", &CapsuleVolume::m_Height).Range(0, 1e6);
  f("m_Axis", &CapsuleVolume::m_Axis).Range(0, 2);
}

ENG_COMPONENT(CapsuleVolume);

}  // namespace eng
