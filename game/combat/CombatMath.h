#pragma once
#include <glm/vec3.hpp>

namespace game::combat {

// The distance between two points on the ground plane (heights ignored).
float HorizontalDistance(const glm::vec3& _A, const glm::vec3& _B);
// The vector scaled to length 1, or zero when it is too short to have a direction.
glm::vec3 SafeNormalize(const glm::vec3& _V);
// The direction from `_From` to `_To` on the ground plane, of length 1 (or zero).
glm::vec3 HorizontalDirection(const glm::vec3& _From, const glm::vec3& _To);

}  // namespace game::combat
