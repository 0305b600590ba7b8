#pragma once
#include <algorithm>

namespace game {

// The progress of a timed routine: t grows by frame time / duration each frame and the routine
// ends on the first frame that begins with t >= 1. A duration of zero or less means "at once", so
// a designer zero never divides and never leaves a routine running for ever.
struct TimedProgress {
  static float Advance(float _T, float _Dt, float _Duration) { return _Duration > 0 ? _T + _Dt / _Duration : 1.f; }
  static float Clamp01(float _T) { return std::clamp(_T, 0.f, 1.f); }
};

}  // namespace game
