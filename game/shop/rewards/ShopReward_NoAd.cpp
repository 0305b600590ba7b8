/*
 * Passes the no-ads grant to the shop manager and has the ad manager remove the banner.
 */
#include "game/shop/rewards/ShopReward_NoAd.h"

#include "engine/data/Fields.h"
#include "game/ads/AdManager.h"
#include "game/shop/IAPManager.h"

namespace game {

ENG_RECORD(ShopReward_NoAd);

bool ShopReward_NoAd::CanBeGiven() const {
  const IAPManager* shop = IAPManager::Instance();
  // Without a shop manager ownership cannot be asked, so the reward counts as givable.
  return !shop || !shop->IsNoAdsBought();
}

void ShopReward_NoAd::GiveReward() const {
  if (IAPManager* shop = IAPManager::Instance()) shop->BoughtNoAd();
  if (AdManager* ads = AdManager::Instance()) ads->RemoveBanner();
}

}  // namespace game
