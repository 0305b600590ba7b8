#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace eng {

// An RGBA8 picture held on the CPU; the renderer uploads it when first drawn and again after a
// change. Textures are made in code (procedural patterns, gradients) or from a decoded image.
class Texture {
 public:
  Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

  static std::shared_ptr<Texture> Solid(std::string name, const glm::vec4& color);
  // Two-colour checks, `cells` per side: handy as a visible placeholder and for tests.
  static std::shared_ptr<Texture> Checker(std::string name, int size, int cells, const glm::vec4& a, const glm::vec4& b);

  const std::string& Name() const { return m_Name; }
  std::uint64_t Id() const { return m_Id; }
  std::uint64_t Version() const { return m_Version; }
  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  const std::vector<std::uint8_t>& Pixels() const { return m_Pixels; }
  void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
  glm::vec4 Pixel(int x, int y) const;

 private:
  std::string m_Name;
  std::uint64_t m_Id;
  std::uint64_t m_Version = 1;
  int m_Width = 0, m_Height = 0;
  std::vector<std::uint8_t> m_Pixels;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace eng
