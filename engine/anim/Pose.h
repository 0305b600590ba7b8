#pragma once
#include <array>
#include <string_view>

#include <glm/vec3.hpp>

namespace eng {

// The parts of a primitive character or prop that procedural poses move, found by child name.
enum class PosePart { Model, Body, Head, ArmL, ArmR, LegL, LegR, Tool, Count };
constexpr std::size_t kPosePartCount = static_cast<std::size_t>(PosePart::Count);
// The child names: "Model" (the whole visual), "Body", "Head", "ArmL", "ArmR", "LegL", "LegR", "Tool".
const char* PosePartName(PosePart part);

// What a pose does to each part relative to its rest placement: an offset, turns in degrees
// (Euler) and a scale factor.
struct PartPose {
  glm::vec3 offset{0};
  glm::vec3 euler{0};
  glm::vec3 scale{1};
};

struct Pose {
  std::array<PartPose, kPosePartCount> parts{};
  PartPose& operator[](PosePart p) { return parts[static_cast<std::size_t>(p)]; }
  const PartPose& operator[](PosePart p) const { return parts[static_cast<std::size_t>(p)]; }
  // Component-wise blend from a to b by w in [0, 1].
  static Pose Blend(const Pose& a, const Pose& b, float w);
};

// Procedural poses chosen by name in data: "idle" (breathing), "walk", "run" (bob and swing),
// "swing" (a tool blow), "shoot" (arm raised, recoil), "happy" (a jump with arms up), "fall"
// (tipping over), "spin", "bob" (floating), "grow" (the model scales up from nothing with the
// phase, for scrubbed construction), "pulse", "shake" (the model trembling, an engine at full
// thrust), and "none". `phase` runs over [0, 1] through one
// cycle; `amount` scales the motion.
class Poses {
 public:
  static bool Exists(std::string_view name);
  // An unknown name gives the rest pose (the caller warns once).
  static Pose Evaluate(std::string_view name, float phase, float amount);
};

}  // namespace eng
