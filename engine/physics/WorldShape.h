#pragma once
#include <array>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"

namespace eng {

// A volume's shape placed in world space, for overlap tests and ray casts. A sphere is a capsule
// whose two ends meet; a box is oriented (unit axes and half extents along them).
struct WorldShape {
  enum class Kind { Capsule, Box };

  Kind kind = Kind::Capsule;
  // Capsule: the core segment and the radius around it.
  glm::vec3 a{0}, b{0};
  float radius = 0;
  // Box: centre, unit axes, half extents along each axis.
  glm::vec3 center{0};
  std::array<glm::vec3, 3> axes{glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)};
  glm::vec3 half{0};

  static WorldShape Sphere(const glm::vec3& c, float r);
  static WorldShape Capsule(const glm::vec3& a, const glm::vec3& b, float r);
  static WorldShape Box(const glm::vec3& c, const std::array<glm::vec3, 3>& axes, const glm::vec3& half);

  Aabb Bounds() const;
  // True when the two shapes share at least one point (touching counts).
  bool Overlaps(const WorldShape& other) const;
  // The first point along the ray within maxDistance; a ray that starts inside hits at distance 0.
  std::optional<RayHit> Raycast(const Ray& ray, float maxDistance) const;
};

}  // namespace eng
