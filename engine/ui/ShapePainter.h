#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace eng::ui {

// Paints the built-in white shapes (tinted by the images that show them) with smooth,
// anti-aliased edges: circle, ring, rounded (a rounded square that slices into panels of any size),
// pill, square, arrow, star, triangle, check, cross, plus, minus, heart, glow (a soft round light),
// shadow (a soft rounded shade for panels) and the placeholder shown for a missing name.
class ShapePainter {
 public:
  struct Shape {
    std::vector<std::uint8_t> rgba;  // size * size * 4, top row first
    int size = 0;
    glm::vec4 border{0};  // 9-slice borders in pixels
  };

  static const std::vector<std::string>& Names();
  // False for an unknown name.
  static bool Paint(std::string_view name, int size, Shape& out);
  static Shape Placeholder(int size);
};

}  // namespace eng::ui
