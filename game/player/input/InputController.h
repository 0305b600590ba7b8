#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/input/PositionType.h"

namespace eng {
class Camera;
class Object;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class InputManager;

// Base of the controllers that turn the touch manager's touch-down, touch and touch-up into moves
// of a receiver on the same object.
class InputController : public eng::Component {
 public:
  PositionType m_PositionType = PositionType::SCREEN;
  eng::Ref<InputManager> m_InputManager;
  eng::Ref<eng::Camera> m_Camera;
  eng::Ref<eng::Object> m_CameraTr;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    f("m_PositionType", &InputController::m_PositionType);
  }

  // The distance from the camera to this object along the camera's forward axis.
  float GetDepth() const;

 protected:
  void OnCreate() override;
  virtual void OnTouchDown() {}
  virtual void OnTouch() {}
  virtual void OnTouchUp() {}

  // The touch position in pixels (x, y, 0).
  glm::vec3 TouchPixels() const;
  glm::vec3 ScreenSize() const;
  // The world point under screen point (x, y) at this controller's depth; the input when there is
  // no camera.
  glm::vec3 ScreenToWorld(glm::vec3 _Screen) const;
  // Finds the receiver on the same object; logs an error when there is none.
  virtual void FindReceiver() = 0;
};

}  // namespace game
