#pragma once
#include <functional>

#include "game/services/Store.h"

namespace game::services {

// What the player (or the simulated payment) decides at the confirmation step.
enum class PurchaseDecision { Approve, Decline, Fail };

// The confirmation step of a simulated purchase. The game's confirmation screen implements this;
// headless runs and tests use a ScriptedPurchaseConfirmer. `done` is called once, on the main
// thread; it may be called inside Confirm.
class PurchaseConfirmer {
 public:
  virtual ~PurchaseConfirmer() = default;
  virtual void Confirm(const StoreProduct& product, std::function<void(PurchaseDecision)> done) = 0;
};

}  // namespace game::services
