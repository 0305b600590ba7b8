/*
 * Stores pictures as rows of RGBA bytes, four to a pixel, and reads them back as floats from 0 to
 * 1. Both factories go through the constructor, and that goes through SetPixels, so the one size
 * check there covers every way of filling a texture. Each SetPixels call also raises the version.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>

namespace eng {

namespace {
std::atomic<std::uint64_t> g_NextTextureId{1};
// Adding 0.5 before the cut rounds to the nearest byte: 0.5 becomes 127.5, then 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : m_Name(std::move(name)), m_Id(g_NextTextureId++) {
  SetPixels(width, height, std::move(rgba));
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  // A size that does not match the pixels gives a 1x1 white texture rather than reading past the end.
  if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
    width = height = 1;
    rgba = {255, 255, 255, 255};
  }
  m_Width = width;
  m_Height = height;
  m_Pixels = std::move(rgba);
  ++m_Version;
}

glm::vec4 Texture::Pixel(int x, int y) const {
  // Coordinates outside the picture read the nearest edge pixel.
  x = std::clamp(x, 0, m_Width - 1);
  y = std::clamp(y, 0, m_Height - 1);
  const std::uint8_t* p = &m_Pixels[(std::size_t(y) * m_Width + x) * 4];
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.f;
}

std::shared_ptr<Texture> Texture::Solid(std::string name, const glm::vec4& c) {
  return std::make_shared<Texture>(std::move(name), 1, 1, std::vector<std::uint8_t>{ToByte(c.x), ToByte(c.y), ToByte(c.z), ToByte(c.w)});
}

std::shared_ptr<Texture> Texture::Checker(std::string name, int size, int cells, const glm::vec4& a, const glm::vec4& b) {
  size = std::max(1, size);
  cells = std::max(1, cells);
  std::vector<std::uint8_t> px(std::size_t(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Integer division finds the cell: with size 4 and 2 cells, x = 0 and 1 fall in cell 0, x =
      // 2 and 3 in cell 1. An even sum takes `a`.
      const glm::vec4& c = ((x * cells / size + y * cells / size) % 2) ? b : a;
      std::uint8_t* p = &px[(std::size_t(y) * size + x) * 4];
      p[0] = ToByte(c.x);
      p[1] = ToByte(c.y);
      p[2] = ToByte(c.z);
      p[3] = ToByte(c.w);
    }
  return std::make_shared<Texture>(std::move(name), size, size, std::move(px));
}

}  // namespace eng
