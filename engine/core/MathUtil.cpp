/*
 * Provides rounding, interpolation and rotation helpers that share no state. QuatFromEuler and
 * EulerFromQuat use the same order, Ry * Rx * Rz, so one undoes the other up to equivalent angles.
 * Sines and cosines are clamped to [-1, 1] before asin and acos, which would return NaN if
 * rounding error pushed them outside.
 */
#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

namespace eng {

std::int64_t RoundHalfEven(double value) {
  // Beyond what 64 bits hold (and for NaN) the result saturates instead of being undefined.
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (std::isnan(value)) return 0;
  // The tests differ because 2^63 itself does not fit in 64 signed bits, while -2^63 does.
  if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (value < -kLimit) return std::numeric_limits<std::int64_t>::min();
  double floorValue = std::floor(value);
  double diff = value - floorValue;
  auto lower = static_cast<std::int64_t>(floorValue);
  if (diff < 0.5) return lower;
  if (diff > 0.5) return lower + 1;
  // The remainder of a negative odd number is -1, so the test compares with 0: -2.5 floors to -3,
  // which is odd, and moves up to -2.
  return (lower % 2 == 0) ? lower : lower + 1;
}

int RoundHalfEvenInt(double value) {
  return static_cast<int>(std::clamp<std::int64_t>(RoundHalfEven(value), std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }

glm::quat QuatFromEuler(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

namespace {
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.f);
  if (d < 0) d += 360.f;
  // A tiny negative angle such as -0.00001 rounds to 360 once the turn is added, so values this
  // close to a full turn become 0.
  if (d >= 360.f - 1e-4f) d = 0;
  return d;
}
}  // namespace

glm::vec3 EulerFromQuat(const glm::quat& q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };
  // Entry (1, 2) of the product is -sin(x). The entries used for y and z below share the factor
  // cos(x), which cancels inside atan2 but vanishes near the poles, hence the second branch.
  float sx = std::clamp(-at(1, 2), -1.f, 1.f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {  // looking straight up or down: the roll folds into the yaw
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  float len = glm::length(forward);
  if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
  glm::vec3 z = forward / len;
  glm::vec3 x = glm::cross(up, z);
  // With up parallel to forward the cross product vanishes, so another axis stands in: Y, or X
  // when forward is itself close to vertical.
  if (glm::length(x) < 1e-6f) x = glm::cross(std::abs(z.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), z);
  x = glm::normalize(x);
  glm::vec3 y = glm::cross(z, x);
  return glm::quat_cast(glm::mat3(x, y, z));
}

glm::vec3 RotateAroundY(const glm::vec3& v, float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * v;
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
  float lf = glm::length(from), lt = glm::length(to);
  if (lf < 1e-6f || lt < 1e-6f) return 0;
  float cosine = std::clamp(glm::dot(from, to) / (lf * lt), -1.f, 1.f);
  float angle = glm::degrees(std::acos(cosine));
  // acos gives only 0 to 180, so the sign comes from the cross product: from Z to X about Y it
  // points along +Y, giving +90.
  return glm::dot(axis, glm::cross(from, to)) < 0 ? -angle : angle;
}

}  // namespace eng
