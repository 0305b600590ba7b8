#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/player/input/InputController.h"

namespace game {

class ISwipeController;

// Turns a horizontal drag into a start coordinate, offsets scaled by m_Sensitivity and an end
// coordinate, for the ISwipeController on the same object.
class SwipeController : public InputController {
 public:
  float m_Sensitivity = 1;
  eng::Ref<ISwipeController> m_SwipeController;
  float m_LastPos = 0;
  float m_Pos = 0;
  glm::vec3 m_PosBuffer{0};

  static void BindFields(eng::Fields<SwipeController>& f);

  // The touch's horizontal coordinate in the controller's position space.
  float GetPosition() const;

 protected:
  void OnTouchDown() override;
  void OnTouch() override;
  void OnTouchUp() override;
  void FindReceiver() override;
};

}  // namespace game
