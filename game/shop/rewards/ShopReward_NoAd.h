#pragma once
#include "game/shop/rewards/ShopReward.h"

namespace game {

// The no-ads reward: adverts stop and the banner goes. Given only while no-ads is not owned.
class ShopReward_NoAd : public ShopReward {
 public:
  static void BindFields(eng::Fields<ShopReward_NoAd>& f) { ShopReward::BindFields(f); }
  bool CanBeGiven() const override;
  void RestoreReward() const override { GiveReward(); }
  void GiveReward() const override;
  int GetValue() const override { return 0; }
  std::string GetFormatedValue() const override { return "0"; }
  bool HasAnimation() const override { return false; }
};

}  // namespace game
