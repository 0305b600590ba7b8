#pragma once
#include <glm/vec2.hpp>

namespace eng {
class Input;
}

namespace game {

// The arrow keys and W, A, S, D as the joystick's thumb on a desktop: each held key pushes one
// way, the arrow and the letter of one way count once, opposite keys cancel, and two neighbouring
// keys give the diagonal.
class KeyboardStick {
 public:
  // The pushed way, each component -1, 0 or 1 (not normalised); zero when no key is held or the
  // held keys cancel.
  static glm::vec2 Read(const eng::Input& _Input);
};

}  // namespace game
