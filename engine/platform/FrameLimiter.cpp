/*
 * Sleeps away what is left of a frame's share of time, counted from the frame's start so that its
 * own work is included.
 */
#include "engine/platform/FrameLimiter.h"

#include <chrono>
#include <thread>

namespace eng {

double FrameLimiter::WaitSeconds(double frameStart, double now, int targetFps) {
  if (targetFps <= 0) return 0;
  // At 50 fps a frame begun at 10.000 waits 0.005 at 10.015; by 10.030 the result is negative and
  // becomes 0.
  double wait = frameStart + 1.0 / targetFps - now;
  return wait > 0 ? wait : 0;
}

double FrameLimiter::Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double FrameLimiter::Pace(double frameStart, int targetFps) {
  double wait = WaitSeconds(frameStart, Now(), targetFps);
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  return Now();
}

}  // namespace eng
