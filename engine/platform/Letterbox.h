#pragma once
#include <glm/vec2.hpp>

namespace eng {

// The game's picture inside a window of any shape: the largest rectangle of the picture's aspect
// that fits the drawable, centred, with plain bars on the two other sides. The game draws and
// measures the pointer in the picture's own pixels, so it never sees the window's shape.
struct Letterbox {
  glm::ivec2 offset{0};  // the picture's bottom-left corner in the drawable (pixels from the bottom left)
  glm::ivec2 size{1};    // the picture in drawable pixels

  // `aspect` is the picture's width and height (any scale, both above zero).
  static Letterbox Fit(glm::ivec2 drawable, glm::ivec2 aspect);
  // A drawable point with the origin at the top left (as windows report them) in the picture's
  // pixels with the origin at the bottom left; points on the bars fall outside 0..size.
  glm::vec2 FromDrawable(glm::vec2 topLeft, glm::ivec2 drawable) const;
};

}  // namespace eng
