/*
 * Follows only the touch's horizontal coordinate, sending the receiver a start, scaled offsets and
 * an unscaled end. m_LastPos links the calls: touch-down sets it, and each touch measures from it
 * before moving it on.
 */
#include "game/player/input/SwipeController.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/player/input/ISwipeController.h"

namespace game {

ENG_COMPONENT(SwipeController);

void SwipeController::BindFields(eng::Fields<SwipeController>& f) {
  InputController::BindFields(f);
  f("m_Sensitivity", &SwipeController::m_Sensitivity);
}

void SwipeController::FindReceiver() {
  m_SwipeController.Reset(GetObject().GetComponent<ISwipeController>());
  if (!m_SwipeController) eng::Log::Error("[SwipeController] " + GetObject().Path() + " has no ISwipeController to move");
}

float SwipeController::GetPosition() const {
  const glm::vec3 p = TouchPixels();
  switch (m_PositionType) {
    case PositionType::SCREEN:
      return p.x;
    case PositionType::SCREEN_PERCENT: {
      const float width = ScreenSize().x;
      // A zero width gives 0 instead of a division by zero; pixel 270 on a 1080-wide screen gives
      // 0.25.
      return width > 0 ? p.x / width : 0.f;
    }
    case PositionType::WORLD:
      // The screen y is fixed at 0, so vertical finger movement cannot change the result.
      return ScreenToWorld(glm::vec3(p.x, 0, 0)).x;
  }
  return p.x;
}

void SwipeController::OnTouchDown() {
  m_LastPos = GetPosition();
  if (ISwipeController* receiver = m_SwipeController.Get()) receiver->OnStartMove(m_LastPos);
}

void SwipeController::OnTouch() {
  m_Pos = GetPosition();
  if (ISwipeController* receiver = m_SwipeController.Get()) receiver->OnMove(m_Sensitivity * (m_Pos - m_LastPos));
  m_LastPos = m_Pos;
}

void SwipeController::OnTouchUp() {
  m_Pos = GetPosition();
  if (ISwipeController* receiver = m_SwipeController.Get()) receiver->OnEndMove(m_Pos);
}

}  // namespace game
