/*
 * Looks the shop up afresh on each call, giving nullptr when no world is current.
 */
#include "game/ads/IShopFreeReward.h"

#include "engine/core/World.h"
#include "game/framework/SceneWorld.h"

namespace game {

IShopFreeReward* IShopFreeReward::Find() {
  eng::World* world = SceneWorld::Current();
  return world ? world->FindFirst<IShopFreeReward>(false) : nullptr;
}

}  // namespace game
