#pragma once
#include <functional>
#include <string>

namespace game {

// What the adverts and bonuses ask of the shop. The shop implements it; while the scene has no
// shop no-ads is not owned, nobody is subscribed, the shop is not initialised (so purchase offers
// never appear) and no offer or prompt is shown.
class IShop {
 public:
  virtual ~IShop() = default;
  // The no-ads pack is owned (bought, or included in a current subscription).
  virtual bool IsNoAdsBought() const = 0;
  // Shows the no-ads offer and runs `_OnClosed` when it closes; false when it cannot be shown.
  virtual bool TryToShowNoAdsPopup(std::function<void()> _OnClosed) = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool IsSubscribed() const = 0;
  virtual bool IsIAPTaken(const std::string& _PackId) const = 0;
  virtual std::string GetBundlePrice(const std::string& _PackId) const = 0;
  virtual void TryToBuy(const std::string& _PackId) = 0;
  // Queues the starter-pack prompt for a milestone ("RVChest" after a chest paid with a video).
  virtual void SetPendingStarterPackPopUp(const std::string& _Trigger) = 0;

  // The scene's shop, or nullptr.
  static IShop* Find();
};

}  // namespace game
