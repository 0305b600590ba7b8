#pragma once

namespace game {

// Receives a horizontal swipe as a start coordinate, offsets and an end coordinate.
class ISwipeController {
 public:
  virtual ~ISwipeController() = default;
  virtual void OnStartMove(float _Pos) = 0;
  virtual void OnMove(float _Offset) = 0;
  virtual void OnEndMove(float _Pos) = 0;
};

}  // namespace game
