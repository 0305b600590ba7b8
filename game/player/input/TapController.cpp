/*
 * Sends one tap per touch-down, in the position space that GetPosition selects; holding and
 * releasing do nothing here because the base's empty handlers stay in place.
 */
#include "game/player/input/TapController.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/player/input/ITapController.h"

namespace game {

ENG_COMPONENT(TapController);

void TapController::BindFields(eng::Fields<TapController>& f) { InputController::BindFields(f); }

void TapController::FindReceiver() {
  m_TapController.Reset(GetObject().GetComponent<ITapController>());
  if (!m_TapController) eng::Log::Error("[TapController] " + GetObject().Path() + " has no ITapController to move");
}

glm::vec3 TapController::GetPosition() const {
  const glm::vec3 p = TouchPixels();
  switch (m_PositionType) {
    case PositionType::SCREEN:
      return glm::vec3(p.x, p.y, 0);
    case PositionType::SCREEN_PERCENT: {
      const glm::vec3 screen = ScreenSize();
      // Each axis is divided by its own size: (270, 960) on a 1080 by 1920 screen gives (0.25,
      // 0.5). A size of 0 gives 0 on that axis.
      return glm::vec3(screen.x > 0 ? p.x / screen.x : 0.f, screen.y > 0 ? p.y / screen.y : 0.f, 0);
    }
    case PositionType::WORLD:
      return ScreenToWorld(p);
  }
  return p;
}

void TapController::OnTouchDown() {
  m_PosBuffer = GetPosition();
  if (ITapController* receiver = m_TapController.Get()) receiver->OnTap(m_PosBuffer);
}

}  // namespace game
