#pragma once
#include <cstdint>

namespace eng {

// The world's clocks. "Frame time" is scaled by the time scale; unscaled time ignores it (view
// fades). Inside a physics step Delta() is the fixed step. A long frame is capped at MaxDelta(),
// which is at least one second, so that the play-time rule for long frames can be seen.
class Time {
 public:
  static constexpr float kFixedDelta = 0.02f;
  static constexpr float kMinMaxDelta = 1.0f;

  float Delta() const { return m_InFixedStep ? kFixedDelta : m_Delta; }
  float UnscaledDelta() const { return m_UnscaledDelta; }
  float FixedDelta() const { return kFixedDelta; }
  // Scaled seconds since the world started.
  double Now() const { return m_Now; }
  double UnscaledNow() const { return m_UnscaledNow; }
  std::uint64_t FrameCount() const { return m_Frame; }

  float Scale() const { return m_Scale; }
  void SetScale(float scale) { m_Scale = scale < 0 ? 0 : scale; }

  float MaxDelta() const { return m_MaxDelta; }
  void SetMaxDelta(float seconds) { m_MaxDelta = seconds < kMinMaxDelta ? kMinMaxDelta : seconds; }

  // Frames per second the frame limiter aims at; 0 or less means as fast as possible.
  int TargetFrameRate() const { return m_TargetFrameRate; }
  void SetTargetFrameRate(int fps) { m_TargetFrameRate = fps; }

  bool InFixedStep() const { return m_InFixedStep; }

  // Driven by the world's frame loop.
  void BeginFrame(float unscaledDelta);
  int TakeFixedSteps(int maxSteps);  // how many fixed steps this frame runs
  void SetInFixedStep(bool inStep) { m_InFixedStep = inStep; }

 private:
  float m_Delta = 0;
  float m_UnscaledDelta = 0;
  double m_Now = 0;
  double m_UnscaledNow = 0;
  double m_FixedAccumulator = 0;
  std::uint64_t m_Frame = 0;
  float m_Scale = 1;
  float m_MaxDelta = kMinMaxDelta;
  int m_TargetFrameRate = 60;
  bool m_InFixedStep = false;
};

}  // namespace eng
