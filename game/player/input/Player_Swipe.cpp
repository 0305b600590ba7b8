/*
 * Adds each offset to the object's x position and writes back y and z unchanged.
 */
#include "game/player/input/Player_Swipe.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"

namespace game {

ENG_COMPONENT(Player_Swipe);

void Player_Swipe::OnMove(float _Offset) {
  glm::vec3 p = GetTransform().Position();
  p.x += _Offset;
  GetTransform().SetPosition(p);
}

}  // namespace game
