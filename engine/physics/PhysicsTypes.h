#pragma once
#include <glm/vec3.hpp>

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

// A half line from an origin along a direction (normalised by whoever casts it).
struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};
};

// Where a ray first meets a volume.
struct RayHit {
  glm::vec3 point{0};
  glm::vec3 normal{0};
  float distance = 0;
};

}  // namespace eng
