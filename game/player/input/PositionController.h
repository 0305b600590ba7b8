#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/player/input/InputController.h"

namespace game {

class IPositionController;

// Turns a drag into a start point, offsets scaled by m_Sensitivity and an end point, in the
// controller's position space, for the IPositionController on the same object.
class PositionController : public InputController {
 public:
  float m_Sensitivity = 1;
  eng::Ref<IPositionController> m_PositionController;
  glm::vec3 m_LastPos{0};
  glm::vec3 m_PosBuffer{0};

  static void BindFields(eng::Fields<PositionController>& f);

  // The touch position in the controller's position space.
  glm::vec3 GetPosition() const;

 protected:
  void OnTouchDown() override;
  void OnTouch() override;
  void OnTouchUp() override;
  void FindReceiver() override;
};

}  // namespace game
