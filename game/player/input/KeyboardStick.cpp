/*
 * Builds each axis as the positive way's 0 or 1 minus the negative way's, so Right with D gives 1
 * and Right with A gives 0.
 */
#include "game/player/input/KeyboardStick.h"

#include "engine/input/Input.h"
#include "engine/input/Keys.h"

namespace game {

glm::vec2 KeyboardStick::Read(const eng::Input& _Input) {
  auto held = [&](int arrow, int letter) { return _Input.KeyHeld(arrow) || _Input.KeyHeld(letter) ? 1.f : 0.f; };
  return {held(eng::keys::Right, eng::keys::D) - held(eng::keys::Left, eng::keys::A),
          held(eng::keys::Up, eng::keys::W) - held(eng::keys::Down, eng::keys::S)};
}

}  // namespace game
