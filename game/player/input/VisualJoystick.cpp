/*
 * Turns a finger drag or the movement keys into a tilt and a unit direction, and moves the base
 * and knob to match. On a tick that is not hidden, ReadFinger runs first and feeds BeginTouch,
 * HoldTouch and EndTouch; if no finger holds the joystick afterwards, SteerByKeys turns the keys
 * into a made-up touch and sends it through HoldTouch too. Both sources thus share the same state:
 * the base's anchored position, m_Position and m_Direction. Release brings that state back to
 * rest, and hiding, deactivation, pause and loss of focus reach it through EndTouch.
 */
#include "game/player/input/VisualJoystick.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/data/Fields.h"
#include "engine/ui/UiRect.h"
#include "game/framework/UIBinding.h"
#include "game/player/input/KeyboardStick.h"
#include "game/player/input/TouchManager.h"

namespace game {

ENG_COMPONENT(VisualJoystick);

namespace {

// A zero offset has no direction: it normalises to zero instead of NaN.
glm::vec2 SafeNormalize(glm::vec2 v, float& length) {
  // The measured length goes back to the caller even when the vector is too short to normalise, so
  // both results come from one square root.
  length = glm::length(v);
  return length > 1e-6f ? v / length : glm::vec2(0);
}

}  // namespace

void VisualJoystick::BindFields(eng::Fields<VisualJoystick>& f) {
  f("m_Amplitude", &VisualJoystick::m_Amplitude).Range(0, 10000);
  f("m_DeadZone", &VisualJoystick::m_DeadZone).Range(0, 10000);
  f("m_ContainerTr", &VisualJoystick::m_ContainerTr);
  f("m_DotTr", &VisualJoystick::m_DotTr);
  f("m_Transform", &VisualJoystick::m_Transform);
  f("m_UIBinding", &VisualJoystick::m_UIBinding);
}

void VisualJoystick::OnCreate() {
  // References left unset in the data fall back to this object's own rectangle and the shared
  // UIBinding.
  if (!m_Transform) m_Transform.Reset(GetObject().GetComponent<eng::ui::UiRect>());
  if (!m_UIBinding) m_UIBinding.Reset(UIBinding::Instance());
  // The rest position is read once, from where the base was laid out; Release and SteerByKeys
  // later put the base back there.
  if (eng::ui::UiRect* base = m_ContainerTr.Get()) m_StartPosition = base->m_AnchoredPosition;
  else eng::Log::Error("[VisualJoystick] " + GetObject().Path() + " has no m_ContainerTr: the joystick base cannot move");
  if (!m_Transform) eng::Log::Error("[VisualJoystick] " + GetObject().Path() + " has no UiRect to measure touches in");
  if (m_Amplitude <= 0)
    eng::Log::Error("[VisualJoystick] " + GetObject().Path() + " has m_Amplitude " + std::to_string(m_Amplitude) +
                    ": it must be above 0, the joystick gives no direction");
  m_IsTouching = false;
  m_Position = m_Direction = glm::vec2(0);
  if (UIBinding* binding = m_UIBinding.Get()) {
    m_HiddenConnection = binding->onJoystickHidden.Connect(*this, [this](bool _Hidden) { SetHidden(_Hidden); });
    // The connection covers later changes; this call applies the state that already holds at
    // creation.
    SetHidden(binding->IsJoystickHidden());
  }
}

void VisualJoystick::SetHidden(bool _Hidden) {
  m_IsHidden = _Hidden;
  // The release comes before the base is switched off, so the outputs are zero while hidden and
  // the base is already at rest when it returns.
  if (_Hidden && (m_IsTouching || m_SteeredByKeys)) EndTouch();
  if (eng::ui::UiRect* base = m_ContainerTr.Get()) base->GetObject().SetActive(!_Hidden);
}

void VisualJoystick::OnTick() {
  if (m_IsHidden) return;
  // A finger lifted in this tick clears m_IsTouching here, so held keys take over in the same tick
  // without a frame at rest.
  ReadFinger();
  if (m_IsTouching) return;  // the finger wins over the keys
  const eng::Input* input = GetWorld().GetSystem<eng::Input>();
  SteerByKeys(input ? KeyboardStick::Read(*input) : glm::vec2(0));
}

void VisualJoystick::ReadFinger() {
  TouchManager touches(GetWorld());
  if (touches.Pressed() && !m_IsTouching) {
    const glm::vec2 screen = touches.Position();
    UIBinding* binding = m_UIBinding.Get();
    if (!binding) binding = UIBinding::Instance();
    // Returning leaves m_IsTouching false, so the hold and release steps skip this touch for as
    // long as it lasts.
    if (binding && binding->CanMovePlayerFromUIPos(screen)) return;  // the touch belongs to the interface
    glm::vec2 local;
    if (PointerToLocal(screen, local)) BeginTouch(local);
  }
  // These steps are not exclusive: a press can begin, hold and even end the touch within one tick.
  // If the pointer cannot be converted, the last outputs stay as they are.
  if (m_IsTouching && touches.Held()) {
    glm::vec2 local;
    if (PointerToLocal(touches.Position(), local)) HoldTouch(local);
  }
  if (m_IsTouching && touches.Released()) EndTouch();
}

void VisualJoystick::SteerByKeys(glm::vec2 _Keys) {
  if (m_IsTouching || m_IsHidden) return;
  float length = 0;
  const glm::vec2 n = SafeNormalize(_Keys, length);
  if (length == 0) {
    // Releases once, when the keys are let go; a joystick already at rest is left alone.
    if (m_SteeredByKeys) Release();
    return;
  }
  m_SteeredByKeys = true;
  // A thumb held at the rim of the resting base, measured as a finger there is.
  SetBasePosition(m_StartPosition);
  // The push is normalised first, so keys of (1, 1) give a tilt of length 1 and not 1.41. The
  // point lies m_Amplitude from the base, which gives full tilt with practically no drag on the
  // base.
  HoldTouch(m_StartPosition + n * m_Amplitude);
}

void VisualJoystick::BeginTouch(glm::vec2 _LocalPos) {
  m_IsTouching = true;
  float d = 0;
  const glm::vec2 v = _LocalPos - m_StartPosition;
  const glm::vec2 n = SafeNormalize(v, d);
  // With m_Amplitude 80 and the base resting at (0, 0), a touch at (40, 0) moves the knob there
  // and gives m_Position (0.5, 0). A touch at (100, 0) moves the base to (100, 0) instead and
  // starts with zero outputs. The near case leaves the base alone because Release has put it back
  // at rest.
  if (m_Amplitude > 0 && d < m_Amplitude) {
    SetKnobPosition(v);
    m_Position = n * (d / m_Amplitude);
    m_Direction = d < m_DeadZone ? glm::vec2(0) : n;
  } else {
    SetBasePosition(_LocalPos);
    SetKnobPosition(glm::vec2(0));
    m_Position = m_Direction = glm::vec2(0);
  }
}

void VisualJoystick::HoldTouch(glm::vec2 _LocalPos) {
  // Without a positive amplitude there is nothing to divide by, so the outputs stay at zero.
  if (m_Amplitude <= 0) {
    m_Position = m_Direction = glm::vec2(0);
    return;
  }
  float d = 0;
  const glm::vec2 v = _LocalPos - BasePosition();
  const glm::vec2 n = SafeNormalize(v, d);
  if (d < m_Amplitude) {
    SetKnobPosition(v);
    m_Position = n * (d / m_Amplitude);
  } else {
    // The thumb drags the base along so that it stays exactly m_Amplitude from the centre.
    SetBasePosition(BasePosition() + n * (d - m_Amplitude));
    // With the base at (0, 0), m_Amplitude 80 and the thumb at (100, 0), the base has moved 20 to
    // (20, 0) and the knob sits at its offset (80, 0), under the thumb.
    SetKnobPosition(n * m_Amplitude);
    m_Position = n;
  }
  // The dead zone affects the direction alone: 4 units out of 80, with a dead zone of 8, still
  // give a tilt of 0.05 but no direction.
  m_Direction = d < m_DeadZone ? glm::vec2(0) : n;
}

void VisualJoystick::EndTouch() {
  m_IsTouching = false;
  Release();
}

void VisualJoystick::Release() {
  m_SteeredByKeys = false;
  SetBasePosition(m_StartPosition);
  SetKnobPosition(glm::vec2(0));
  m_Position = m_Direction = glm::vec2(0);
}

void VisualJoystick::OnDeactivate() {
  // Ticks may stop before the finger's release is read, so the hold is ended here and does not
  // survive into the next activation.
  if (m_IsTouching || m_SteeredByKeys) EndTouch();
}

// The keys are let go by a pause too, so the joystick rests before the next movement step.
void VisualJoystick::OnAppPause(bool _Paused) {
  if (_Paused && (m_IsTouching || m_SteeredByKeys)) EndTouch();
}

void VisualJoystick::OnAppFocus(bool _Focused) {
  if (!_Focused && (m_IsTouching || m_SteeredByKeys)) EndTouch();
}

bool VisualJoystick::PointerToLocal(glm::vec2 _ScreenPos, glm::vec2& _Local) const {
  const eng::ui::UiRect* area = m_Transform.Get();
  return area && area->ScreenToLocal(_ScreenPos, _Local);
}

glm::vec2 VisualJoystick::BasePosition() const {
  const eng::ui::UiRect* base = m_ContainerTr.Get();
  // Without a base the rest position stands in as the centre, so tilt and direction can still be
  // worked out while nothing moves on screen.
  return base ? base->m_AnchoredPosition : m_StartPosition;
}

void VisualJoystick::SetBasePosition(glm::vec2 _Position) {
  if (eng::ui::UiRect* base = m_ContainerTr.Get()) base->SetAnchoredPosition(_Position);
}

void VisualJoystick::SetKnobPosition(glm::vec2 _Offset) {
  if (eng::ui::UiRect* knob = m_DotTr.Get()) knob->SetAnchoredPosition(_Offset);
}

}  // namespace game
