#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/FieldCodec.h"

namespace game {

// The phases the game moves through, from boot to play to the map of planets. The values are
// stable: they are part of logs and analytics.
enum class GamePhase : std::int32_t {
  INITIALIZE = 0,         // boot; waiting for the remote configuration
  LOADING = 1,            // the save is migrated and the level is being loaded
  MAIN_MENU = 2,          // the main menu is shown
  START_TRANSITION = 3,   // the camera's opening move over the new level
  GAME = 4,               // the player plays
  WAITING_TO_LAUNCH = 5,  // the spaceship is repaired; the astronaut walks to it
  LAUNCH = 6,             // the spaceship takes off
  META_VIEW = 7,          // the map of planets; the spaceship flies to the next planet
};
ENG_ENUM_NAMES(GamePhase, "INITIALIZE", "LOADING", "MAIN_MENU", "START_TRANSITION", "GAME", "WAITING_TO_LAUNCH",
               "LAUNCH", "META_VIEW");

// The phase's name as written above ("WAITING_TO_LAUNCH"), for logs.
const std::string& GamePhaseName(GamePhase phase);

}  // namespace game
