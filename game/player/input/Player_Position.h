#pragma once
#include "engine/core/Component.h"
#include "game/player/input/IPositionController.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

// A ready receiver for PositionController: its object jumps to the start point of a drag and then
// follows each offset.
class Player_Position : public eng::Component, public IPositionController {
 public:
  static void BindFields(eng::Fields<Player_Position>&) {}
  void OnStartMove(glm::vec3 _Pos) override;
  void OnMove(glm::vec3 _Offset) override;
  void OnEndMove(glm::vec3 _Pos) override { (void)_Pos; }
};

}  // namespace game
