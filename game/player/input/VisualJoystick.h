#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace eng {
template <class C>
class Fields;
namespace ui {
class UiRect;
}
}  // namespace eng

namespace game {

class UIBinding;

// The floating virtual joystick on the screen overlay: a base ring (m_ContainerTr) and a knob
// (m_DotTr, a child of the base). The base waits at its rest position; a touch close to it moves
// the knob, a touch farther away brings the base under the thumb, and a drag beyond m_Amplitude
// pulls the base along. The output m_Position is the knob offset over m_Amplitude (length 0..1);
// m_Direction is its unit direction, zero inside the dead zone. Touches that land on a button or
// panel of the topmost view are left to the interface.
//
// On a desktop the arrow keys and W, A, S, D steer too: they hold a thumb at the rim of the resting
// base in their way, so the outputs follow the same rules as a finger there (full tilt, the dead
// zone, the threshold the player reads). A finger on the joystick wins over the keys.
//
// While a view that hides the joystick is shown (the maps) the base is put away, and neither the
// finger nor the keys move it; it comes back at rest when that view hides.
//
// Layout: the base is anchored at the pivot of m_Transform (its own rectangle by default), so its
// anchored position and touches measured in m_Transform's local space share one space; the knob
// is anchored at the centre of the base.
class VisualJoystick : public eng::Component {
 public:
  float m_Amplitude = 80;
  float m_DeadZone = 8;
  eng::Ref<eng::ui::UiRect> m_ContainerTr;
  eng::Ref<eng::ui::UiRect> m_DotTr;
  eng::Ref<eng::ui::UiRect> m_Transform;
  eng::Ref<UIBinding> m_UIBinding;
  bool m_IsTouching = false;
  glm::vec2 m_StartPosition{0};
  glm::vec2 m_Position{0};
  glm::vec2 m_Direction{0};

  static void BindFields(eng::Fields<VisualJoystick>& f);

  glm::vec2 GetJoystickPosition() const { return m_Position; }
  glm::vec2 GetJoystickDirection() const { return m_Direction; }
  bool IsTouching() const { return m_IsTouching; }

  // The three steps of a frame, with the pointer already in the local space of m_Transform.
  void BeginTouch(glm::vec2 _LocalPos);
  void HoldTouch(glm::vec2 _LocalPos);
  void EndTouch();
  // The keys' push (KeyboardStick::Read) while no finger is on the joystick.
  void SteerByKeys(glm::vec2 _Keys);
  bool IsSteeredByKeys() const { return m_SteeredByKeys; }
  // Puts the joystick away (released, base hidden) or brings it back at rest.
  void SetHidden(bool _Hidden);
  bool IsHidden() const { return m_IsHidden; }

 protected:
  void OnCreate() override;
  void OnTick() override;
  void OnDeactivate() override;
  void OnAppPause(bool _Paused) override;
  void OnAppFocus(bool _Focused) override;

 private:
  // The pointer in m_Transform's local space; false when it cannot be converted.
  bool PointerToLocal(glm::vec2 _ScreenPos, glm::vec2& _Local) const;
  void ReadFinger();
  // Back to rest when nothing holds the joystick any more (the finger, or the keys).
  void Release();
  glm::vec2 BasePosition() const;
  void SetBasePosition(glm::vec2 _Position);
  void SetKnobPosition(glm::vec2 _Offset);

  bool m_SteeredByKeys = false;
  bool m_IsHidden = false;
  eng::ScopedConnection m_HiddenConnection;
};

}  // namespace game
