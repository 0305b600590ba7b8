/*
 * Passes starter-pack triggers to whoever listens on one shared signal, or logs them when nobody
 * does.
 */
#include "game/framework/ShopPrompt.h"

#include "engine/core/Log.h"

namespace game {

eng::Signal<const std::string&>& ShopPrompt::OnStarterPackPrompt() {
  // Created on the first call, so subscribers and senders may come in either order.
  static eng::Signal<const std::string&> signal;
  return signal;
}

void ShopPrompt::SetPendingStarterPackPopUp(const std::string& _Trigger) {
  eng::Signal<const std::string&>& signal = OnStarterPackPrompt();
  if (!signal.HasListeners()) {
    eng::Log::Message("[IAPManager] No shop to consider the starter pack for " + _Trigger);
    return;
  }
  signal.Emit(_Trigger);
}

}  // namespace game
