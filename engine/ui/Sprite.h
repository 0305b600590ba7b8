#pragma once
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace eng::ui {

class AtlasPage;

// A named picture in an atlas page: its texture rectangle, its size in pixels and, for rounded
// panels, the 9-slice borders (left, bottom, right, top, in pixels) that keep their corners.
struct Sprite {
  std::string name;
  const AtlasPage* page = nullptr;
  glm::vec4 uv{0, 0, 1, 1};  // u0, v0 (bottom left), u1, v1
  glm::vec2 size{1};
  glm::vec4 border{0};
  bool placeholder = false;
};

}  // namespace eng::ui
