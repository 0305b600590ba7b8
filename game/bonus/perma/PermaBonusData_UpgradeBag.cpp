/*
 * Adds a subscription test to the inherited level check; when no shop is found, the player counts
 * as not subscribed.
 */
#include "game/bonus/perma/PermaBonusData_UpgradeBag.h"

#include "engine/data/Fields.h"
#include "game/economy/upgrades/UpgradeData.h"
#include "game/ads/IShop.h"

namespace game {

ENG_RECORD(PermaBonusData_UpgradeBag);

bool PermaBonusData_UpgradeBag::CanAppear() const {
  const IShop* shop = IShop::Find();
  return PermaBonusData_UpgradeCharacter::CanAppear() && !(shop && shop->IsSubscribed());
}

}  // namespace game
