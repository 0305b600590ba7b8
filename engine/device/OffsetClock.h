#pragma once
#include <memory>

#include "engine/device/Clock.h"
#include "engine/device/TimeSpan.h"

namespace eng::device {

// Another clock moved by a fixed span, forward or back: a run started with the clock offset sees
// timers, offline production and daily rewards as if the device's date were moved, without touching
// the machine's clock.
class OffsetClock final : public Clock {
 public:
  OffsetClock(std::shared_ptr<Clock> base, TimeSpan offset) : m_Base(std::move(base)), m_Offset(offset) {}
  DateTime Now() const override { return m_Base->Now() + m_Offset; }
  TimeSpan Offset() const { return m_Offset; }

 private:
  std::shared_ptr<Clock> m_Base;
  TimeSpan m_Offset;
};

}  // namespace eng::device
