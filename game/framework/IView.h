#pragma once
#include <glm/vec2.hpp>

namespace game {

// What the touch arbitration needs to know of a view, whatever its concrete type: whether it is
// shown, the layer it sits on, its hit tester, and whether a screen point lies over it.
class IView {
 public:
  virtual ~IView() = default;
  virtual bool IsVisible() const = 0;
  virtual int GetLayerIndex() const = 0;
  virtual void EnableRaycaster(bool _Enable) = 0;
  // True when at least one element of the view lies under the screen point (pixels, origin
  // bottom left).
  virtual bool IsOverUI(glm::vec2 _ScreenPos) = 0;
  // True: touches over this view still steer the player.
  virtual bool IsIgnoredForMovements() const = 0;
  // The player asked to go back (Escape) while this view is on top: true when the view handled it
  // (closed itself, as its close button does).
  virtual bool Back() { return false; }
  // True: while this view is shown the joystick is put away (a map fills the screen, there is
  // nowhere to walk).
  virtual bool HidesJoystick() const { return false; }
};

}  // namespace game
