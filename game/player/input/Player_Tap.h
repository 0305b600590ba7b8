#pragma once
#include "engine/core/Component.h"
#include "game/player/input/ITapController.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

// A ready receiver for TapController: its object moves to each tapped point.
class Player_Tap : public eng::Component, public ITapController {
 public:
  static void BindFields(eng::Fields<Player_Tap>&) {}
  void OnTap(glm::vec3 _Pos) override;
};

}  // namespace game
