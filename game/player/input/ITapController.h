#pragma once
#include <glm/vec3.hpp>

namespace game {

// Receives taps.
class ITapController {
 public:
  virtual ~ITapController() = default;
  virtual void OnTap(glm::vec3 _Pos) = 0;
};

}  // namespace game
