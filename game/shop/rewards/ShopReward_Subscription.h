#pragma once
#include "game/shop/rewards/ShopReward.h"

namespace game {

// Base of the subscription's rewards: a daily one is granted once per subscribed day.
class ShopReward_Subscription : public ShopReward {
 public:
  bool m_IsRewardDaily = false;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    ShopReward::BindFields(f);
    f("m_IsRewardDaily", &ShopReward_Subscription::m_IsRewardDaily);
  }
  bool IsRewardDaily() const override { return m_IsRewardDaily; }
};

}  // namespace game
