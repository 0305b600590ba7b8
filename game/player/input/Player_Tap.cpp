/*
 * Puts the object at the tap point exactly as received, without conversion.
 */
#include "game/player/input/Player_Tap.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"

namespace game {

ENG_COMPONENT(Player_Tap);

void Player_Tap::OnTap(glm::vec3 _Pos) { GetTransform().SetPosition(_Pos); }

}  // namespace game
