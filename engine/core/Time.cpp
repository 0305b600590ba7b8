#include "engine/core/Time.h"

#include <algorithm>

namespace eng {

void Time::BeginFrame(float unscaledDelta) {
  float dt = std::clamp(unscaledDelta, 0.f, m_MaxDelta);
  m_UnscaledDelta = dt;
  m_Delta = dt * m_Scale;
  m_UnscaledNow += dt;
  m_Now += m_Delta;
  m_FixedAccumulator += m_Delta;
  ++m_Frame;
}

int Time::TakeFixedSteps(int maxSteps) {
  // A small tolerance keeps 0.02 s frames from skipping a step to rounding.
  constexpr double kTolerance = 1e-7;
  int steps = 0;
  while (m_FixedAccumulator + kTolerance >= kFixedDelta && steps < maxSteps) {
    m_FixedAccumulator -= kFixedDelta;
    ++steps;
  }
  // Too far behind: drop the backlog rather than spiral.
  if (steps == maxSteps && m_FixedAccumulator >= kFixedDelta) m_FixedAccumulator = 0;
  if (m_FixedAccumulator < 0) m_FixedAccumulator = 0;
  return steps;
}

}  // namespace eng
