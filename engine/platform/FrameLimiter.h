#pragma once
#include <cstdint>

namespace eng {

// Paces the main loop to a target frame rate: given when the last frame began and the target,
// says how long to sleep. A late frame does not make the next ones hurry (no catch-up bursts), and
// a target of 0 or less means no limit.
class FrameLimiter {
 public:
  // Seconds to wait before the next frame may begin, `now` and `frameStart` on the same clock.
  static double WaitSeconds(double frameStart, double now, int targetFps);
  // Sleeps as needed, then returns the time at which the next frame begins.
  double Pace(double frameStart, int targetFps);
  // Seconds on a steady clock.
  static double Now();
};

}  // namespace eng
