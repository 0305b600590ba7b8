#pragma once
#include <glm/vec3.hpp>

namespace eng {

// A half line: origin and unit direction.
struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
