#pragma once
#include <glm/vec3.hpp>

namespace eng {

// A half line from an origin along a unit direction: what cameras cast through the screen and
// what the physics queries take.
struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
