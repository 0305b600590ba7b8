#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/framework/SingletonMB.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

class VisualJoystick;

// The scene's general touch layer: raises touch-down, touch and touch-up for touches that do not
// land on the interface, which the position, swipe and tap controllers turn into moves. It is also
// where the player reads the virtual joystick: GetJoystickPosition is the analogue stick (length
// 0..1, its length sets the walking speed), and a tilt of c_MinJoystickTilt or less counts as
// standing still.
class InputManager : public SingletonMB<InputManager> {
 public:
  using OnTouchType = eng::Signal<>;

  // A joystick tilt at or below this counts as no input at all.
  static constexpr float c_MinJoystickTilt = 0.01f;

  OnTouchType OnTouchDown;
  OnTouchType OnTouch;
  OnTouchType OnTouchUp;

  bool m_InputEnabled = true;
  bool m_IsTouching = false;
  glm::vec3 m_TouchPosition{0};

  static void BindFields(eng::Fields<InputManager>& f);

  // While input is enabled, reads the pointer's screen position, stores and returns it; while it
  // is disabled, the stored value.
  glm::vec3 GetTouchPosition();
  void SetTouchPosition(const glm::vec3& _Position) { m_TouchPosition = _Position; }

  void EnableInputs(bool _Enabled) { m_InputEnabled = _Enabled; }
  void TriggerTouchDown();
  void TriggerTouch();
  void TriggerTouchUp();
  // True when the interface has at least one element under the pointer's current position.
  bool IsPointerOverUIObject() const;

  // The scene's virtual joystick (found on first use), or nullptr.
  VisualJoystick* GetJoystick();
  // The joystick's outputs; zero when the scene has none.
  glm::vec2 GetJoystickPosition();
  glm::vec2 GetJoystickDirection();
  bool IsJoystickTouching();
  // True when the joystick is tilted more than c_MinJoystickTilt.
  bool IsJoystickTilted();
  static bool IsTilted(glm::vec2 _JoystickPosition);

 protected:
  void OnCreate() override;
  void OnTick() override;

 private:
  eng::Ref<VisualJoystick> m_Joystick;
};

}  // namespace game
