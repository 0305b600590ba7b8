#pragma once
#include "game/shop/ui/ShopPack_Single.h"

namespace game {

// The starter pack's card: its no-ads slot has a decoration of its own, gone with the slot once
// no-ads is owned.
class ShopPack_Single_StarterPack : public ShopPack_Single {
 public:
  eng::Ref<ShopRewardSpot> m_NoAdRewardSpot;
  eng::Ref<eng::Object> m_NoAdContainer;

  static void BindFields(eng::Fields<ShopPack_Single_StarterPack>& f);
  void RefreshRewards() override;
};

}  // namespace game
