/*
 * Tests that the shop is initialised before IsIAPTaken, so ownership is never asked of an unready
 * shop.
 */
#include "game/bonus/IAPBonusData.h"

#include "engine/data/Fields.h"
#include "game/ads/IShop.h"

namespace game {

ENG_RECORD(IAPBonusData);

bool IAPBonusData::CanAppear() const {
  const IShop* shop = IShop::Find();
  if (!shop || !shop->IsInitialized() || !IsAvailable()) return false;
  return !m_CanOnlyBeBoughtOnce || !shop->IsIAPTaken(m_IAPData);
}

}  // namespace game
