#pragma once
#include <glm/vec3.hpp>

namespace game {

// Receives a drag as a start point, offsets and an end point.
class IPositionController {
 public:
  virtual ~IPositionController() = default;
  virtual void OnStartMove(glm::vec3 _Pos) = 0;
  virtual void OnMove(glm::vec3 _Offset) = 0;
  virtual void OnEndMove(glm::vec3 _Pos) = 0;
};

}  // namespace game
