#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace eng::ui {

// One square RGBA picture that many small pictures (glyphs, icons) are packed into, shelf by
// shelf. Lives on the CPU; the interface renderer uploads it again whenever Version() changes.
class AtlasPage {
 public:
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
  bool Mipmapped() const { return m_Mipmapped; }
  std::uint64_t Id() const { return m_Id; }
  std::uint64_t Version() const { return m_Version; }
  const std::vector<std::uint8_t>& Pixels() const { return m_Pixels; }
  // Texture coordinates of a pixel position.
  glm::vec2 Uv(glm::vec2 pixel) const { return pixel / float(m_Size); }

 private:
  int m_Size;
  bool m_Mipmapped;
  std::uint64_t m_Id;
  std::uint64_t m_Version = 1;
  std::vector<std::uint8_t> m_Pixels;
  int m_ShelfX = 0, m_ShelfY = 0, m_ShelfHeight = 0;
};

}  // namespace eng::ui
