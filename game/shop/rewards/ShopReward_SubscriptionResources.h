#pragma once
#include "game/shop/rewards/ShopReward_Resources.h"

namespace game {

// A currency amount of the subscription, reported to analytics as item type "Subscription".
// Shares the resources reward's behaviour; m_IsRewardDaily says whether it comes every day.
class ShopReward_SubscriptionResources : public ShopReward_Resources {
 public:
  bool m_IsRewardDaily = false;

  static void BindFields(eng::Fields<ShopReward_SubscriptionResources>& f);
  bool IsRewardDaily() const override { return m_IsRewardDaily; }

 protected:
  const char* ItemType() const override { return "Subscription"; }
};

}  // namespace game
