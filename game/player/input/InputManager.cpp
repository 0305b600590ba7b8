/*
 * Each tick turns the pointer's state into touch signals: a press off the interface opens a touch,
 * later ticks report it while held, and the release closes it. m_IsTouching carries that state
 * between ticks, so a press that began on the interface raises nothing, not even on release.
 * Joystick reads are separate and go through a cached lookup.
 */
#include "game/player/input/InputManager.h"

#include <glm/geometric.hpp>

#include "engine/data/Fields.h"
#include "game/player/input/TouchManager.h"
#include "game/player/input/VisualJoystick.h"

namespace game {

ENG_COMPONENT(InputManager);

void InputManager::BindFields(eng::Fields<InputManager>& f) { f("m_InputEnabled", &InputManager::m_InputEnabled); }

void InputManager::OnCreate() {
  // One finger plays the game: a second finger must not take over the joystick.
  TouchManager(GetWorld()).SetMultiTouch(false);
}

glm::vec3 InputManager::GetTouchPosition() {
  if (m_InputEnabled) m_TouchPosition = glm::vec3(TouchManager(GetWorld()).Position(), 0);
  return m_TouchPosition;
}

void InputManager::OnTick() {
  if (!m_InputEnabled) return;
  // The press is handled first, so its own tick can also raise OnTouch, or OnTouchUp if the
  // release falls in the same tick.
  TriggerTouchDown();
  if (!m_IsTouching) return;
  if (TouchManager(GetWorld()).Released()) TriggerTouchUp();
  else TriggerTouch();
}

void InputManager::TriggerTouchDown() {
  if (!TouchManager(GetWorld()).Pressed()) return;
  if (IsPointerOverUIObject()) return;  // the touch belongs to a button or panel
  m_IsTouching = true;
  OnTouchDown.Emit();
}

void InputManager::TriggerTouch() {
  if (TouchManager(GetWorld()).Held()) OnTouch.Emit();
}

void InputManager::TriggerTouchUp() {
  // Cleared before the signal, so listeners already see the touch as over.
  m_IsTouching = false;
  OnTouchUp.Emit();
}

bool InputManager::IsPointerOverUIObject() const {
  TouchManager touches(GetWorld());
  return touches.IsOverUI(touches.Position());
}

VisualJoystick* InputManager::GetJoystick() {
  // While none is found, each call searches again.
  if (!m_Joystick) m_Joystick.Reset(GetWorld().FindFirst<VisualJoystick>(true));
  return m_Joystick.Get();
}

glm::vec2 InputManager::GetJoystickPosition() {
  VisualJoystick* joystick = GetJoystick();
  return joystick ? joystick->GetJoystickPosition() : glm::vec2(0);
}

glm::vec2 InputManager::GetJoystickDirection() {
  VisualJoystick* joystick = GetJoystick();
  return joystick ? joystick->GetJoystickDirection() : glm::vec2(0);
}

bool InputManager::IsJoystickTouching() {
  VisualJoystick* joystick = GetJoystick();
  return joystick && joystick->IsTouching();
}

bool InputManager::IsJoystickTilted() { return IsTilted(GetJoystickPosition()); }

bool InputManager::IsTilted(glm::vec2 _JoystickPosition) { return glm::length(_JoystickPosition) > c_MinJoystickTilt; }

}  // namespace game
