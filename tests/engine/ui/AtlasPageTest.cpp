// The interface's atlas pages: pictures placed shelf by shelf, mip levels kept equal to a box
// filter of the whole page around every placed picture, and the changed rectangle a renderer
// uploads instead of the page.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/ui/AtlasPage.h"

namespace eng::ui {
namespace {

// Every level worked out from scratch from level 0, as a reference.
std::vector<std::vector<std::uint8_t>> ReferenceLevels(const AtlasPage& page) {
  std::vector<std::vector<std::uint8_t>> levels = {page.Pixels()};
  for (int level = 1; level < page.LevelCount(); ++level) {
    const auto& above = levels.back();
    const int upper = page.LevelSize(level - 1), size = page.LevelSize(level);
    std::vector<std::uint8_t> px(std::size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        for (int k = 0; k < 4; ++k) {
          auto at = [&](int ax, int ay) { return int(above[(std::size_t(std::min(ay, upper - 1)) * upper + std::min(ax, upper - 1)) * 4 + k]); };
          px[(std::size_t(y) * size + x) * 4 + k] = std::uint8_t((at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1) + 2) / 4);
        }
    levels.push_back(std::move(px));
  }
  return levels;
}

std::vector<std::uint8_t> Picture(int w, int h, std::uint8_t seed) {
  std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = std::uint8_t(seed + i * 37 % 251);
  return px;
}

TEST(AtlasPage, MipLevelsFollowEveryPlacedPicture) {
  AtlasPage page(64, true);
  ASSERT_EQ(page.LevelCount(), 7);  // 64 down to 1
  // Odd sizes and odd positions, so the rectangles round both ways through the levels.
  const int sizes[][2] = {{5, 3}, {17, 9}, {1, 1}, {30, 12}, {7, 21}};
  std::uint8_t seed = 1;
  for (auto [w, h] : sizes) {
    glm::ivec2 at;
    ASSERT_TRUE(page.Place(w, h, 1, at));
    const auto px = Picture(w, h, seed++);
    page.Blit(at, w, h, px.data());
  }
  const auto reference = ReferenceLevels(page);
  for (int level = 1; level < page.LevelCount(); ++level) EXPECT_EQ(page.LevelPixels(level), reference[std::size_t(level)]) << "level " << level;
}

TEST(AtlasPage, ChangedSinceCoversTheChangesAfterAVersion) {
  AtlasPage page(128, false);
  EXPECT_EQ(page.LevelCount(), 1);
  const std::uint64_t start = page.Version();
  const auto px = Picture(10, 6, 3);
  page.Blit({4, 8}, 10, 6, px.data());
  const std::uint64_t middle = page.Version();
  page.Blit({40, 2}, 10, 6, px.data());
  glm::ivec2 lo, hi;
  ASSERT_TRUE(page.ChangedSince(start, lo, hi));
  EXPECT_EQ(lo, glm::ivec2(4, 2));
  EXPECT_EQ(hi, glm::ivec2(50, 14));
  ASSERT_TRUE(page.ChangedSince(middle, lo, hi));
  EXPECT_EQ(lo, glm::ivec2(40, 2));
  EXPECT_EQ(hi, glm::ivec2(50, 8));
  ASSERT_TRUE(page.ChangedSince(page.Version(), lo, hi));
  EXPECT_EQ(lo, hi) << "nothing changed since the current version";
  // A renderer that has been away through many changes is told to take the whole page.
  for (int i = 0; i < 2000; ++i) page.Blit({0, 0}, 1, 1, px.data());
  EXPECT_FALSE(page.ChangedSince(start, lo, hi));
  EXPECT_TRUE(page.ChangedSince(page.Version() - 1, lo, hi));
  EXPECT_EQ(hi, glm::ivec2(1, 1));
}

}  // namespace
}  // namespace eng::ui
