#pragma once

namespace game {

class Currency;

// A provider the player draws units from by standing still next to it (machines, the HUB).
class ICollectCurrency {
 public:
  virtual ~ICollectCurrency() = default;

  virtual bool HasCurrency() const = 0;
  // Hands one unit over: the provider creates or detaches it; the caller owns it from now on.
  // nullptr when it has none after all.
  virtual Currency* PickCurrency() = 0;
};

}  // namespace game
