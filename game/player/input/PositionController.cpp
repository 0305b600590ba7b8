/*
 * Reports a drag to the receiver as a start, successive offsets and an end. Touch-down stores the
 * start in m_LastPos; each touch sends the scaled change since m_LastPos and then advances it, so
 * the offsets add up to the scaled travel so far. The position space is chosen in one place,
 * GetPosition, and applies to all three calls.
 */
#include "game/player/input/PositionController.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "game/player/input/IPositionController.h"

namespace game {

ENG_COMPONENT(PositionController);

void PositionController::BindFields(eng::Fields<PositionController>& f) {
  InputController::BindFields(f);
  f("m_Sensitivity", &PositionController::m_Sensitivity);
}

void PositionController::FindReceiver() {
  m_PositionController.Reset(GetObject().GetComponent<IPositionController>());
  if (!m_PositionController)
    eng::Log::Error("[PositionController] " + GetObject().Path() + " has no IPositionController to move");
}

glm::vec3 PositionController::GetPosition() const {
  const glm::vec3 p = TouchPixels();
  switch (m_PositionType) {
    case PositionType::SCREEN:
      return glm::vec3(p.x, p.y, 0);
    case PositionType::SCREEN_PERCENT: {
      const glm::vec3 screen = ScreenSize();
      const eng::Camera* camera = m_Camera.Get();
      const float aspect = camera ? camera->Aspect() : (screen.y > 0 ? screen.x / screen.y : 1.f);
      const float height = aspect * screen.y;
      return glm::vec3(screen.x > 0 ? p.x / screen.x : 0.f, height > 0 ? p.y / height : 0.f, 0);
    }
    case PositionType::WORLD:
      return ScreenToWorld(p);
  }
  return p;
}

void PositionController::OnTouchDown() {
  m_LastPos = GetPosition();
  if (IPositionController* receiver = m_PositionController.Get()) receiver->OnStartMove(m_LastPos);
}

void PositionController::OnTouch() {
  m_PosBuffer = GetPosition();
  // With a sensitivity of 2, a move from (100, 50, 0) to (110, 45, 0) sends (20, -10, 0).
  if (IPositionController* receiver = m_PositionController.Get()) receiver->OnMove((m_PosBuffer - m_LastPos) * m_Sensitivity);
  m_LastPos = m_PosBuffer;
}

void PositionController::OnTouchUp() {
  m_PosBuffer = GetPosition();
  // The end point is unscaled, and no offset is sent for movement since the last touch.
  if (IPositionController* receiver = m_PositionController.Get()) receiver->OnEndMove(m_PosBuffer);
}

}  // namespace game
