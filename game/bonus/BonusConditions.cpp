/*
 * Answers yes-or-no questions about the shop and the desk upgrades, each with a fixed answer when
 * the manager it asks is absent.
 */
#include "game/bonus/BonusConditions.h"

#include "game/ads/IShop.h"
#include "game/economy/desk/DeskManager.h"
#include "game/economy/upgrades/UpgradeData.h"

namespace game {

bool BonusConditions::IsSubscribed() {
  const IShop* shop = IShop::Find();
  return shop && shop->IsSubscribed();
}

bool BonusConditions::CanAddBagLevel() {
  const DeskManager* desk = DeskManager::Instance();
  const UpgradeData* bag = desk ? desk->GetUpgrade(DeskManager::c_StackingKey) : nullptr;
  if (!bag) return false;
  const int addable = bag->MaxBonusAddable();
  // A negative count means no limit; only 0 means that no level fits.
  return addable < 0 || addable > 0;
}

bool BonusConditions::IsToolMaxed() {
  const DeskManager* desk = DeskManager::Instance();
  // Without a desk manager the tool counts as maxed.
  return !desk || desk->IsUpgradeMaxed(DeskManager::c_GrindingKey);
}

bool BonusConditions::IsShopInitialized() {
  const IShop* shop = IShop::Find();
  return shop && shop->IsInitialized();
}

}  // namespace game
