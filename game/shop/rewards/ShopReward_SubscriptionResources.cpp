/*
 * Registers the record and binds the daily flag after the inherited currency fields; granting
 * stays with the resources reward.
 */
#include "game/shop/rewards/ShopReward_SubscriptionResources.h"

#include "engine/data/Fields.h"

namespace game {

ENG_RECORD(ShopReward_SubscriptionResources);

void ShopReward_SubscriptionResources::BindFields(eng::Fields<ShopReward_SubscriptionResources>& f) {
  ShopReward_Resources::BindFields(f);
  f("m_IsRewardDaily", &ShopReward_SubscriptionResources::m_IsRewardDaily);
}

}  // namespace game
