#pragma once
#include "engine/device/Clock.h"

namespace eng {
class World;
}

namespace outpost {

// The device clock of a run at a fixed frame time (headless, off screen): the real date when the
// run started, moved on by the game's unscaled time. Countdowns and hourly production then pass
// with the game rather than with the wall clock, so a run that plays an hour in a minute sees an
// hour go by, and a seed replays the same way however fast the machine is.
class GameTimeClock final : public eng::device::Clock {
 public:
  GameTimeClock(const eng::World& _World, eng::device::DateTime _Start) : m_World(_World), m_Start(_Start) {}
  eng::device::DateTime Now() const override;

 private:
  const eng::World& m_World;
  eng::device::DateTime m_Start;
};

}  // namespace outpost
