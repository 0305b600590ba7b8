// The portrait picture in windows of every shape: where it sits, how big it is, and where a
// window point lands in its pixels.
#include "engine/platform/Letterbox.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Letterbox, TheLargestPictureOfItsShapeSitsCentredBetweenBars) {
  struct Case {
    const char* name;
    glm::ivec2 drawable;
    // The offset is the picture's bottom-left corner in the drawable, so it is also the width of
    // the left bar and the height of the lower one.
    glm::ivec2 offset, size;
  };
  const Case cases[] = {
      {"the picture's own size", {540, 960}, {0, 0}, {540, 960}},
      {"HiDPI: twice the pixels, the same shape", {1080, 1920}, {0, 0}, {1080, 1920}},
      {"a landscape full screen: bars left and right", {1920, 1080}, {656, 0}, {608, 1080}},
      {"taller than the picture: bars above and below", {540, 1200}, {0, 120}, {540, 960}},
      {"a little wider: thin bars", {600, 960}, {30, 0}, {540, 960}},
      {"odd leftovers go right and up", {545, 960}, {2, 0}, {540, 960}},
      {"a window shrunk to almost nothing keeps a pixel", {1, 1}, {0, 0}, {1, 1}},
      {"a zero drawable (minimised) is treated as one pixel", {0, 0}, {0, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // At 1920 x 1080 the height is the limit: 1080 * 540 / 960 = 607.5, rounded to 608, which
    // leaves (1920 - 608) / 2 = 656 on the left. At 545 wide, 5 pixels are left over and the left
    // bar gets 2.
    const Letterbox box = Letterbox::Fit(c.drawable, {540, 960});
    EXPECT_EQ(box.offset, c.offset);
    EXPECT_EQ(box.size, c.size);
  }
}

TEST(Letterbox, WindowPointsLandInThePicturesPixelsFromTheBottomLeft) {
  const glm::ivec2 drawable(1920, 1080);
  const Letterbox box = Letterbox::Fit(drawable, {540, 960});
  struct Case {
    const char* name;
    glm::vec2 topLeft;  // as the window reports it
    glm::vec2 picture;
  };
  const Case cases[] = {
      {"the picture's bottom-left corner", {656, 1080}, {0, 0}},
      {"its top-right corner", {656 + 608, 0}, {608, 1080}},
      {"the centre of the window is the centre of the picture", {960, 540}, {304, 540}},
      {"a point on the left bar lies left of the picture", {100, 540}, {-556, 540}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Subtracts the offset and turns y upwards. The result is in drawable pixels, not in units of
    // 540 x 960, and is not clamped: x = 100 gives 100 - 656 = -556, so a caller can tell that the
    // point is on a bar.
    const glm::vec2 p = box.FromDrawable(c.topLeft, drawable);
    EXPECT_FLOAT_EQ(p.x, c.picture.x);
    EXPECT_FLOAT_EQ(p.y, c.picture.y);
  }
}

}  // namespace
}  // namespace eng
