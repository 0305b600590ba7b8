#pragma once
#include <memory>

#include "engine/device/DateTime.h"

namespace eng::device {

// Where "now" comes from. The device uses the system clock; tests install a ManualClock and move
// time forward and back to check offline progress, timers and clock changes by the player.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() const = 0;

  // The operating system's real-time clock.
  static std::shared_ptr<Clock> System();
};

}  // namespace eng::device
