#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Signal.h"

namespace game {

class CurrencyData;

// What the level asks of a worker of the planet (a stranded worker to rescue or a HUB worker):
// its revive notification, which the level counts for the worker goal, the currency kind whose
// colours its farewell figure wears, and which family it belongs to (rescued workers stand first
// in the farewell ring).
class ILevelWorker {
 public:
  virtual ~ILevelWorker() = default;
  // (_Revive, _Immediate), as every revivable raises it.
  virtual eng::Signal<bool, bool>& GetReviveNotification() = 0;
  virtual const CurrencyData* GetWorkerCurrency() const = 0;
  virtual bool IsHUBWorker() const = 0;
};

// The farewell figure the level places round the spaceship when the planet is left; it walks to
// the ship on its own once initialised.
class IWorkerEnding {
 public:
  virtual ~IWorkerEnding() = default;
  virtual void Init(const glm::vec3& _SpaceshipPosition, const CurrencyData* _Currency) = 0;
};

}  // namespace game
