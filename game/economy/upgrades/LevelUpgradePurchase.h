#pragma once
#include <functional>
#include <string>

namespace eng {
class Object;
}

namespace game {

class LevelUpgradeData;

// What pressing the upgrade button of a placed object (the HUB, the food depot, a HUB worker house)
// does, the same for all of them: the next level is paid with carried currency when the player has
// enough, else with one rewarded-video ticket, else a rewarded video is asked for under the object's
// placement name. Nothing is spent or offered while the object's record is locked or at its last
// level, so a price or a watched video is never lost on an upgrade that cannot happen.
class LevelUpgradePurchase {
 public:
  // `_Upgrade` runs when the level is granted (at once, or when the video pays out).
  static void Buy(const LevelUpgradeData& _Data, const eng::Object& _Object, const std::string& _RVPlacement,
                  const std::function<void()>& _Upgrade);
  // True when the button may be offered at all: unlocked and not at the last level.
  static bool CanOffer(const LevelUpgradeData& _Data, const eng::Object& _Object);
  // Rewarded videos come with the advert manager; until the scene has one a video never plays and
  // this only logs the request. `_OnGranted` is what the advert's success will run.
  static void RequestRewardedVideo(const std::string& _Placement, const std::function<void()>& _OnGranted);
};

}  // namespace game
