/*
 * Makes the no-ads decoration follow its slot on every reward refresh.
 */
#include "game/shop/ui/ShopPack_Single_StarterPack.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/shop/ui/ShopRewardSpot.h"

namespace game {

ENG_COMPONENT(ShopPack_Single_StarterPack);

void ShopPack_Single_StarterPack::BindFields(eng::Fields<ShopPack_Single_StarterPack>& f) {
  ShopPack_Single::BindFields(f);
  f("m_NoAdRewardSpot", &ShopPack_Single_StarterPack::m_NoAdRewardSpot);
  f("m_NoAdContainer", &ShopPack_Single_StarterPack::m_NoAdContainer);
}

void ShopPack_Single_StarterPack::RefreshRewards() {
  // The base must go first: it decides which slots are active, and the container copies that
  // result. Without a slot the container is hidden.
  ShopPack_Single::RefreshRewards();
  const ShopRewardSpot* spot = m_NoAdRewardSpot.Get();
  if (eng::Object* container = m_NoAdContainer.Get()) container->SetActive(spot && spot->IsActive());
}

}  // namespace game
