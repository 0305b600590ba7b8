/*
 * Moves the object straight to the drag's start, then adds each offset to wherever it stands at
 * that moment.
 */
#include "game/player/input/Player_Position.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"

namespace game {

ENG_COMPONENT(Player_Position);

void Player_Position::OnStartMove(glm::vec3 _Pos) { GetTransform().SetPosition(_Pos); }

void Player_Position::OnMove(glm::vec3 _Offset) { GetTransform().SetPosition(GetTransform().Position() + _Offset); }

}  // namespace game
