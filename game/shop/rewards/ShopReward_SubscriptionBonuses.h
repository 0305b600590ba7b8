#pragma once
#include "game/shop/rewards/ShopReward_Subscription.h"

namespace game {

// The subscriber's lasting perks on the loaded planet: a permanent hoverboard and a bag without
// limit. Not saved: the upkeep applies them again at every planet loading.
class ShopReward_SubscriptionBonuses : public ShopReward_Subscription {
 public:
  std::string m_FormattedValue;

  static void BindFields(eng::Fields<ShopReward_SubscriptionBonuses>& f);
  bool CanBeGiven() const override { return true; }
  void RestoreReward() const override { GiveReward(); }
  void GiveReward() const override;
  int GetValue() const override { return 1; }
  std::string GetFormatedValue() const override { return m_FormattedValue; }
  bool HasAnimation() const override { return true; }
  void PlayAnimation() const override { PlayRow(m_Icon, 1); }

  static constexpr float c_HoverboardSpeedOffset = 2;
};

}  // namespace game
