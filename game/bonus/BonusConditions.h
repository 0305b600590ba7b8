#pragma once
#include <string>

namespace game {

class UpgradeData;

// What the bonus kinds ask of the rest of the game before they are offered.
class BonusConditions {
 public:
  // The shop counts the player as subscribed (never without a shop).
  static bool IsSubscribed();
  // The bag upgrade ("Stacking") can take at least one more level (an endless one always can).
  static bool CanAddBagLevel();
  // The tool upgrade ("Grinding") is at its maximum.
  static bool IsToolMaxed();
  // The shop is initialised and can sell (never without a shop).
  static bool IsShopInitialized();
};

}  // namespace game
