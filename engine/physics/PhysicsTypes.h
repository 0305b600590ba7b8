#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Ray.h"

namespace eng {

// An axis-aligned box in world space.
struct Aabb {
  glm::vec3 min{0};
  glm::vec3 max{0};

  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Size() const { return max - min; }
  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
  }
  bool operator==(const Aabb&) const = default;
};

// Where a ray first meets a volume.
struct RayHit {
  glm::vec3 point{0};
  glm::vec3 normal{0};
  float distance = 0;
};

}  // namespace eng
