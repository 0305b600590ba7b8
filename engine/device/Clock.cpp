/*
 * Reads the system's real-time clock as a DateTime and shares one such clock, created on first
 * use, among all callers.
 */
#include "engine/device/Clock.h"

#include <chrono>

namespace eng::device {

namespace {
class SystemClock final : public Clock {
 public:
  DateTime Now() const override {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    // Whole ticks of 100 ns are counted in integers, which avoids the rounding of a double.
    auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since).count();
    return DateTime::FromUnixSeconds(0) + TimeSpan::FromTicks(ticks);
  }
};
}  // namespace

std::shared_ptr<Clock> Clock::System() {
  static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
  return clock;
}

}  // namespace eng::device
