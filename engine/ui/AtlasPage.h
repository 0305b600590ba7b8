#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace eng::ui {

// One square RGBA picture that many small pictures (glyphs, icons) are packed into, shelf by
// shelf. Lives on the CPU with its mip levels (each a 2 x 2 box filter of the one above), which
// are kept up to date around every picture placed. The interface renderer uploads only what
// changed since the version it holds (ChangedSince), so a new glyph costs its own rectangle, not a
// whole page and a mip chain.
class AtlasPage {
 public:
  static constexpr std::uint64_t kFirstVersion = 1;  // an empty page, as it was opened

  AtlasPage(int size, bool mipmapped);

  // Places a picture in the shared pages of the interface (glyphs and sprites together, so text
  // and pictures batch into few draws), opening a new page when the last one is full.
  static AtlasPage& Allocate(int w, int h, int pad, glm::ivec2& at);
  static std::size_t SharedPageCount();
  // Lets go of the shared pages (the font and the sprite library must be let go first: they hold
  // places in them). The interface does this when its last world goes.
  static void ReleaseShared();

  // Finds room for a w x h picture with `pad` empty pixels around it; false when the page is full.
  bool Place(int w, int h, int pad, glm::ivec2& at);
  // Copies straight-alpha RGBA pixels (w * h * 4 bytes, top row first) to `at` (bottom left).
  void Blit(glm::ivec2 at, int w, int h, const std::uint8_t* rgba);

  int Size() const { return m_Size; }
  // How much of the page's height the shelves have taken, 0 to 1.
  float Filled() const { return float(m_ShelfY + m_ShelfHeight) / float(m_Size); }
  bool Mipmapped() const { return m_Mipmapped; }
  std::uint64_t Id() const { return m_Id; }
  std::uint64_t Version() const { return m_Version; }
  const std::vector<std::uint8_t>& Pixels() const { return m_Pixels; }
  // Mip levels: 1 without mipmaps; level k is (Size() >> k) pixels on a side, at least 1.
  int LevelCount() const { return 1 + int(m_Levels.size()); }
  int LevelSize(int level) const { return std::max(1, m_Size >> level); }
  const std::vector<std::uint8_t>& LevelPixels(int level) const { return level == 0 ? m_Pixels : m_Levels[std::size_t(level - 1)]; }
  // The level-0 rectangle [min, max) holding every change after `version`; false when that is
  // older than the page remembers (the whole page must be taken again).
  bool ChangedSince(std::uint64_t version, glm::ivec2& min, glm::ivec2& max) const;
  // Texture coordinates of a pixel position.
  glm::vec2 Uv(glm::vec2 pixel) const { return pixel / float(m_Size); }

 private:
  int m_Size;
  bool m_Mipmapped;
  std::uint64_t m_Id;
  std::uint64_t m_Version = kFirstVersion;
  std::vector<std::uint8_t> m_Pixels;
  std::vector<std::vector<std::uint8_t>> m_Levels;  // 1, 2, ...
  struct Change {
    std::uint64_t version;  // the version the change made
    glm::ivec2 min, max;
  };
  std::vector<Change> m_Changes;
  std::uint64_t m_ForgottenBefore = kFirstVersion;  // versions before this one have no log left

  void RefreshLevels(glm::ivec2 min, glm::ivec2 max);
  int m_ShelfX = 0, m_ShelfY = 0, m_ShelfHeight = 0;
};

}  // namespace eng::ui
