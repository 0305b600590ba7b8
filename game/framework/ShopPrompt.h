#pragma once
#include <string>

#include "engine/core/Signal.h"

namespace game {

// Where the game's milestones ask the shop to consider its starter-pack pop-up ("CloseBag" and
// "CloseUpgradeMenu" when the desk closes, and the other triggers). The shop subscribes to
// OnStarterPackPrompt and decides; until it is in the scene a prompt is only logged.
class ShopPrompt {
 public:
  static void SetPendingStarterPackPopUp(const std::string& _Trigger);
  static eng::Signal<const std::string&>& OnStarterPackPrompt();
};

}  // namespace game
