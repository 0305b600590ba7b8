/*
 * Pins the picture to one side of the drawable and derives the other from the aspect; the offset
 * kept from that then shifts pointer positions into the picture.
 */
#include "engine/platform/Letterbox.h"

#include <cmath>

#include <glm/common.hpp>

namespace eng {

Letterbox Letterbox::Fit(glm::ivec2 drawable, glm::ivec2 aspect) {
  drawable = glm::max(drawable, glm::ivec2(1));
  aspect = glm::max(aspect, glm::ivec2(1));
  Letterbox box;
  // Compare the shapes in integers: wider than the picture puts bars left and right.
  if (static_cast<long long>(drawable.x) * aspect.y > static_cast<long long>(drawable.y) * aspect.x) {
    box.size.y = drawable.y;
    // A 1920x1080 drawable with aspect 540x960 gives 607.5, rounded to 608, and bars of 656 on
    // each side.
    box.size.x = static_cast<int>(std::lround(double(drawable.y) * aspect.x / aspect.y));
  } else {
    box.size.x = drawable.x;
    box.size.y = static_cast<int>(std::lround(double(drawable.x) * aspect.y / aspect.x));
  }
  // An extreme aspect can round to 0; the picture keeps at least one pixel.
  box.size = glm::clamp(box.size, glm::ivec2(1), drawable);
  box.offset = (drawable - box.size) / 2;
  return box;
}

glm::vec2 Letterbox::FromDrawable(glm::vec2 topLeft, glm::ivec2 drawable) const {
  const glm::vec2 bottomLeft(topLeft.x, float(drawable.y) - topLeft.y);
  return bottomLeft - glm::vec2(offset);
}

}  // namespace eng
