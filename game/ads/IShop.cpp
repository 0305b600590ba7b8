/*
 * Searches the current world on each call; no pointer is kept between calls.
 */
#include "game/ads/IShop.h"

#include "engine/core/World.h"
#include "game/framework/SceneWorld.h"

namespace game {

IShop* IShop::Find() {
  eng::World* world = SceneWorld::Current();
  return world ? world->FindFirst<IShop>(false) : nullptr;
}

}  // namespace game
