#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/player/input/InputController.h"

namespace game {

class ITapController;

// Turns each touch-down into a tap at the touch position, for the ITapController on the same
// object.
class TapController : public InputController {
 public:
  eng::Ref<ITapController> m_TapController;
  glm::vec3 m_PosBuffer{0};

  static void BindFields(eng::Fields<TapController>& f);

  glm::vec3 GetPosition() const;

 protected:
  void OnTouchDown() override;
  void FindReceiver() override;
};

}  // namespace game
