/*
 * Places a sphere in the world that stays round under uneven scale: axis scales of 1, 2 and 3 turn
 * a radius of 0.5 into 1.5.
 */
#include "engine/physics/SphereVolume.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/data/Fields.h"

namespace eng {

WorldShape SphereVolume::ComputeWorldShape() const {
  const glm::mat4& m = GetTransform().LocalToWorld();
  float scale = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
  return WorldShape::Sphere(glm::vec3(m * glm::vec4(m_Center, 1)), m_Radius * scale);
}

void SphereVolume::BindFields(Fields<SphereVolume>& f) {
  TriggerVolume::BindFields(f);
  f("m_Radius", &SphereVolume::m_Radius).Range(0, 1e6);
}

ENG_COMPONENT(SphereVolume);

}  // namespace eng
