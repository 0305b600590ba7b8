#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

// Rounds to the nearest integer; a value exactly halfway goes to the even neighbour (2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2). Amounts of currency are rounded this way everywhere. Beyond 64 bits the result
// saturates (the int form at the int range); NaN gives 0.
std::int64_t RoundHalfEven(double value);
int RoundHalfEvenInt(double value);

float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);  // clamped; 0 when a == b

// Rotations. The world is Y up, Z forward and X right. Euler angles are degrees, applied about Z,
// then X, then Y (roll, pitch, yaw).
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);  // each angle in [0, 360)
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
// Rotates a direction about the vertical axis by `degrees` (positive turns Z towards X).
glm::vec3 RotateAroundY(const glm::vec3& v, float degrees);
// The angle in degrees from `from` to `to` about `axis`, in (-180, 180].
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);

}  // namespace eng
