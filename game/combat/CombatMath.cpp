/*
 * Vector helpers for combat: distance and direction that ignore y, and a normalize that copes with
 * vectors of no length.
 */
#include "game/combat/CombatMath.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace game::combat {

float HorizontalDistance(const glm::vec3& _A, const glm::vec3& _B) {
  const float dx = _A.x - _B.x, dz = _A.z - _B.z;
  return std::sqrt(dx * dx + dz * dz);
}

glm::vec3 SafeNormalize(const glm::vec3& _V) {
  const float length = glm::length(_V);
  // Dividing a zero vector by its length would give NaN, which would spread into positions and
  // rotations.
  return length > 1e-5f ? _V / length : glm::vec3(0);
}

glm::vec3 HorizontalDirection(const glm::vec3& _From, const glm::vec3& _To) {
  return SafeNormalize(glm::vec3(_To.x - _From.x, 0, _To.z - _From.z));
}

}  // namespace game::combat
