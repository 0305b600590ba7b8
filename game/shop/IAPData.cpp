/*
 * Restores or gives a pack's rewards in list order, skipping null entries and those that cannot be
 * given right now.
 */
#include "game/shop/IAPData.h"

#include "game/shop/rewards/ShopReward.h"

namespace game {

void IAPData::RestoreRewards() const {
  for (const ShopReward* reward : m_Rewards)
    if (reward && reward->CanBeGiven()) reward->RestoreReward();
}

void IAPData::GiveRewards() const {
  for (const ShopReward* reward : m_Rewards)
    if (reward && reward->CanBeGiven()) reward->GiveReward();
}

}  // namespace game
