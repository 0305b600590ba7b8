#pragma once
#include "engine/device/Clock.h"

namespace eng::device {

// A clock that only moves when told: tests set it, advance it, or turn it back as a player who
// changes the device's date would.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(DateTime start) : m_Now(start) {}
  DateTime Now() const override { return m_Now; }
  void Set(DateTime now) { m_Now = now; }
  void Advance(TimeSpan span) { m_Now += span; }

 private:
  DateTime m_Now;
};

}  // namespace eng::device
