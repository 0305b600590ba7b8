#pragma once
#include "engine/data/FieldCodec.h"

namespace game {

// How a controller reads the touch position: screen pixels, fractions of the screen, or the world
// point at the controller's depth in front of the camera.
enum class PositionType { SCREEN = 0, SCREEN_PERCENT = 1, WORLD = 2 };
ENG_ENUM_NAMES(PositionType, "SCREEN", "SCREEN_PERCENT", "WORLD");

}  // namespace game
