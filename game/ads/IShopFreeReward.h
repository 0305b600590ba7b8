#pragma once
#include "engine/core/Signal.h"

namespace game {

// What the free-reward mission asks of the shop and its daily reward: whether the shop is ready
// and the reward can be claimed now, whether the shop screen is up, its arrow on the daily-reward
// button, and the notifications of the shop opening or closing and of the reward being claimed.
// The shop implements it; while the scene has none the mission counts as done at once.
class IShopFreeReward {
 public:
  // Raised with true when the shop screen opens, false when it closes.
  eng::Signal<bool> onShopOpened;
  eng::Signal<> onDailyRewardClaimed;

  virtual ~IShopFreeReward() = default;
  virtual bool IsShopInitialized() const = 0;
  virtual bool CanClaimDailyReward() const = 0;
  virtual bool IsShopViewVisible() const = 0;
  virtual void EnableDailyRewardArrow(bool _Enabled) = 0;
  // Brings the shop's list back to its top, where the daily reward stands.
  virtual void ScrollToTop() = 0;

  // The scene's shop, or nullptr.
  static IShopFreeReward* Find();
};

}  // namespace game
