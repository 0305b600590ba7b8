#pragma once
#include <glm/vec2.hpp>

namespace eng {
class World;
}

namespace game {

// The game's one door to the finger: the primary pointer of the engine's input module (pressed
// this frame, held, released this frame, its position in screen pixels with the origin at the
// bottom left) and whether the interface has an element under a screen point. Everything in the
// game that reads touches goes through it, so headless runs steered by input scripts and real
// windows behave the same.
class TouchManager {
 public:
  explicit TouchManager(eng::World& _World) : m_World(&_World) {}

  bool Pressed() const;
  bool Held() const;
  bool Released() const;
  glm::vec2 Position() const;
  // The drawable size in pixels (the render settings' screen size).
  glm::vec2 ScreenSize() const;
  // True when an element of any canvas that takes touches lies under the point.
  bool IsOverUI(glm::vec2 _ScreenPos) const;
  // The one-finger rule of the game: further fingers are ignored while the first one is down.
  void SetMultiTouch(bool _Enabled) const;

 private:
  eng::World* m_World;
};

}  // namespace game
