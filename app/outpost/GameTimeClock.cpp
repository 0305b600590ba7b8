/*
 * Computes the date afresh on each call, so the clock itself keeps no count.
 */
#include "app/outpost/GameTimeClock.h"

#include "engine/core/World.h"
#include "engine/device/TimeSpan.h"

namespace outpost {

eng::device::DateTime GameTimeClock::Now() const {
  return m_Start + eng::device::TimeSpan::FromSeconds(m_World.GetTime().UnscaledNow());
}

}  // namespace outpost
