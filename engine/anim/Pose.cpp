/*
 * Computes procedural poses from a name, a phase and an amount, keeping no state between calls.
 * Evaluate starts from the rest pose and writes only the parts that the named pose moves, so the
 * others stay at rest. Blend mixes two such results for a cross-fade; the animator keeps the time
 * and applies the outcome to objects.
 */
#include "engine/anim/Pose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace eng {

namespace {
// Indexed by the enum value in PosePartName, so the order must follow PosePart.
constexpr const char* kPartNames[kPosePartCount] = {"Model", "Body", "Head", "ArmL", "ArmR", "LegL", "LegR", "Tool"};
// Exists reads this table while Evaluate has its own chain of names, so a new pose goes into both.
// "none" has no branch there and gives the rest pose.
constexpr const char* kPoseNames[] = {"none", "idle", "walk", "run", "swing", "shoot", "happy", "fall", "spin", "bob", "grow", "pulse", "shake", "extend"};

float Smooth(float t) {
  t = std::clamp(t, 0.f, 1.f);
  // The slope is 0 at both ends, so joined segments meet without a jerk: 0.25 gives about 0.16,
  // 0.5 gives 0.5.
  return t * t * (3 - 2 * t);
}

void Gait(Pose& p, float phase, float amount, float legSwing, float armSwing, float bob, float lean) {
  // Each arm swings against the leg on its side. For "walk" at phase 0.25 and amount 1, s is 1:
  // LegL 28, LegR -28, ArmL -22, ArmR 22 degrees.
  const float s = std::sin(glm::two_pi<float>() * phase);
  p[PosePart::LegL].euler.x = legSwing * s * amount;
  p[PosePart::LegR].euler.x = -legSwing * s * amount;
  p[PosePart::ArmL].euler.x = -armSwing * s * amount;
  p[PosePart::ArmR].euler.x = armSwing * s * amount;
  // Two steps per cycle, so the body rises twice.
  p[PosePart::Body].offset.y = std::abs(s) * bob * amount;
  p[PosePart::Body].euler.x = lean * amount;
  p[PosePart::Head].euler.x = -lean * 0.5f * amount;
  p[PosePart::Body].euler.y = 4 * s * amount;
}
}  // namespace

const char* PosePartName(PosePart part) { return kPartNames[static_cast<std::size_t>(part)]; }

Pose Pose::Blend(const Pose& a, const Pose& b, float w) {
  w = std::clamp(w, 0.f, 1.f);
  Pose out;
  for (std::size_t i = 0; i < kPosePartCount; ++i) {
    out.parts[i].offset = a.parts[i].offset + (b.parts[i].offset - a.parts[i].offset) * w;
    // Angles mix as plain numbers, not by the shortest turn: halfway from 350 to 10 is 180.
    out.parts[i].euler = a.parts[i].euler + (b.parts[i].euler - a.parts[i].euler) * w;
    out.parts[i].scale = a.parts[i].scale + (b.parts[i].scale - a.parts[i].scale) * w;
  }
  return out;
}

bool Poses::Exists(std::string_view name) {
  return std::find(std::begin(kPoseNames), std::end(kPoseNames), name) != std::end(kPoseNames);
}

Pose Poses::Evaluate(std::string_view name, float phase, float amount) {
  Pose p;
  const float tau = glm::two_pi<float>();
  const float s = std::sin(tau * phase);
  if (name == "idle") {
    p[PosePart::Body].offset.y = 0.02f * s * amount;
    p[PosePart::Body].scale = glm::vec3(1 - 0.01f * s * amount, 1 + 0.025f * s * amount, 1 - 0.01f * s * amount);
    p[PosePart::Head].euler.x = 2.5f * std::sin(tau * phase + 0.8f) * amount;
    p[PosePart::ArmL].euler.z = -3 * s * amount;
    p[PosePart::ArmR].euler.z = 3 * s * amount;
  } else if (name == "walk") {
    Gait(p, phase, amount, 28, 22, 0.06f, 3);
  } else if (name == "run") {
    Gait(p, phase, amount, 45, 40, 0.12f, 12);
  } else if (name == "swing") {
    // Wind up over the first 40%, strike fast, settle back.
    float a = phase < 0.4f ? -110 * Smooth(phase / 0.4f)
                           : phase < 0.6f ? -110 + 150 * Smooth((phase - 0.4f) / 0.2f) : 40 * (1 - Smooth((phase - 0.6f) / 0.4f));
    // The angle a runs from 0 to -110 at phase 0.4, to 40 at 0.6 and back to 0 at 1, so a loop
    // closes; at 0.5 it is -35.
    p[PosePart::ArmR].euler.x = a * amount;
    p[PosePart::Tool].euler.x = a * 0.3f * amount;
    p[PosePart::Body].euler.y = -a * 0.12f * amount;
    p[PosePart::Body].euler.x = (phase > 0.4f && phase < 0.7f ? 8.f : 0.f) * amount;
  } else if (name == "shoot") {
    // The recoil is strongest at phase 0, 14 degrees, and has decayed to about 0.7 by phase 0.25.
    float kick = std::exp(-phase * 12) * 14;
    p[PosePart::ArmR].euler.x = (-85 - kick) * amount;
    p[PosePart::ArmL].euler.x = -20 * amount;
    p[PosePart::Body].offset.z = -0.03f * std::exp(-phase * 12) * amount;
  } else if (name == "happy") {
    float jump = 4 * phase * (1 - phase);
    p[PosePart::Body].offset.y = 0.45f * jump * amount;
    // At amount 1 the body is 0.88 high and 1.12 wide at take-off and landing, and has its full
    // shape from phase 0.125 to 0.875.
    float squash = 1 - 0.12f * (1 - std::min(1.f, std::min(phase, 1 - phase) * 8)) * amount;
    p[PosePart::Body].scale = glm::vec3(2 - squash, squash, 2 - squash);
    p[PosePart::ArmL].euler.z = -150 * Smooth(jump * 2) * amount;
    p[PosePart::ArmR].euler.z = 150 * Smooth(jump * 2) * amount;
    p[PosePart::LegL].euler.x = 15 * jump * amount;
    p[PosePart::LegR].euler.x = -15 * jump * amount;
  } else if (name == "fall") {
    float t = Smooth(phase);
    p[PosePart::Body].euler.x = -85 * t * amount;
    p[PosePart::Body].offset.y = -0.25f * t * amount;
    p[PosePart::ArmL].euler.z = -60 * t * amount;
    p[PosePart::ArmR].euler.z = 60 * t * amount;
  } else if (name == "spin") {
    p[PosePart::Model].euler.y = 360 * phase * amount;
  } else if (name == "bob") {
    p[PosePart::Model].offset.y = 0.15f * s * amount;
    // Half a wave per cycle: the turn goes out to 20 degrees at phase 0.5 and is back at 0 when
    // the loop restarts.
    p[PosePart::Model].euler.y = 20 * std::sin(tau * phase * 0.5f) * amount;
  } else if (name == "grow") {
    // The floor keeps the scale above zero at phase 0 with amount 1.
    float g = std::max(0.001f, Smooth(phase));
    p[PosePart::Model].scale = glm::vec3(1 + (g - 1) * amount);
  } else if (name == "shake") {
    // An engine at full thrust: the whole model trembles a few centimetres and sways a little.
    p[PosePart::Model].offset.x = 0.05f * std::sin(tau * phase * 3) * amount;
    // Whole numbers of waves per cycle, here 5, let the loop close without a jump.
    p[PosePart::Model].offset.z = 0.04f * std::sin(tau * phase * 5 + 1.3f) * amount;
    p[PosePart::Model].euler.z = 1.2f * std::sin(tau * phase * 2 + 0.4f) * amount;
    p[PosePart::Model].euler.x = 0.8f * std::sin(tau * phase * 4 + 2.1f) * amount;
  } else if (name == "extend") {
    // Laid along its length: a deck or a beam reaching its full length, its width and height whole.
    p[PosePart::Model].scale = glm::vec3(1 + (std::max(0.001f, phase) - 1) * amount, 1, 1);
  } else if (name == "pulse") {
    // Swells only in the first half of the cycle, to 1.08 at phase 0.25, and rests in the second.
    p[PosePart::Model].scale = glm::vec3(1 + 0.08f * std::max(0.f, s) * amount);
  }
  return p;
}

}  // namespace eng
