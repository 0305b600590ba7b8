#pragma once
#include "engine/core/Component.h"
#include "game/player/input/ISwipeController.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

// A ready receiver for SwipeController: each swipe offset moves its object along x.
class Player_Swipe : public eng::Component, public ISwipeController {
 public:
  static void BindFields(eng::Fields<Player_Swipe>&) {}
  void OnStartMove(float _Pos) override { (void)_Pos; }
  void OnMove(float _Offset) override;
  void OnEndMove(float _Pos) override { (void)_Pos; }
};

}  // namespace game
