#pragma once
#include "engine/data/FieldCodec.h"

namespace game {

// How a node path goes on past its last node: TELEPORT starts again at the first node, PING_PONG
// comes back along the same links, LOOP takes the link from the last node to the first.
enum class MovingMode { TELEPORT = 0, PING_PONG = 1, LOOP = 2 };
ENG_ENUM_NAMES(MovingMode, "TELEPORT", "PING_PONG", "LOOP");

}  // namespace game
