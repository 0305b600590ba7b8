#pragma once

namespace game {

// A volume that reacts to the astronaut entering it, coming to a stop inside it and leaving it
// (enemy spots, bonuses, locked objects, worker houses, the spaceship, progress rings).
class ITrigger {
 public:
  virtual ~ITrigger() = default;

  // An inactive trigger is forgotten by the player.
  virtual bool IsActive() const = 0;
  virtual void OnEnter() = 0;
  virtual void OnStopInside() = 0;
  virtual void OnExit() = 0;
  // While the player stands in an active safe zone, nothing costs him oxygen.
  virtual bool IsSafeZone() const = 0;
};

}  // namespace game
