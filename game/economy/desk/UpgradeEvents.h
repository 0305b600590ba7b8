#pragma once
#include <string_view>

namespace game {

// The desk's analytics: an upgrade bought or granted, a rewarded video suggested for an upgrade
// the player cannot pay, a price paid for an upgrade. Every upgrade event leaves the game through
// here, so the tracker can take them over in one place.
class UpgradeEvents {
 public:
  // Design event "Upgrade:<name>:<type>:<level>".
  static void SendUpgradeEvent(std::string_view _UpgradeName, std::string_view _UpgradeType, int _Level);
  static void SuggestRV(std::string_view _RVName);
  // A price paid: a sink of soft currency for the item.
  static void SendSink(int _Amount, std::string_view _ItemType, std::string_view _ItemId);
};

}  // namespace game
