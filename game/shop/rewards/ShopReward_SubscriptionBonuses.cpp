/*
 * Switches the perks on for the current player: the hoverboard first, then infinite stacking if
 * the player has a stack. Without a player it does nothing, so it must be called again once one
 * exists.
 */
#include "game/shop/rewards/ShopReward_SubscriptionBonuses.h"

#include "engine/data/Fields.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"

namespace game {

ENG_RECORD(ShopReward_SubscriptionBonuses);

void ShopReward_SubscriptionBonuses::BindFields(eng::Fields<ShopReward_SubscriptionBonuses>& f) {
  ShopReward_Subscription::BindFields(f);
  f("m_FormattedValue", &ShopReward_SubscriptionBonuses::m_FormattedValue);
}

void ShopReward_SubscriptionBonuses::GiveReward() const {
  Player* player = Player::Instance();
  if (!player) return;
  player->SetHoverboard(true, c_HoverboardSpeedOffset, true);
  if (PlayerStack* stack = player->m_Stack.Get()) stack->SetInfiniteStacking(true, true);
}

}  // namespace game
