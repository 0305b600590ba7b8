#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace eng {

// An RGBA8 picture in memory, rows from the top. Screenshots are read into one and written as PNG.
// This file's source holds the project's one copy of the PNG reader and writer.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool Empty() const { return width <= 0 || height <= 0; }
  // (x, y) from the top-left corner; clamped to the picture.
  glm::vec4 Pixel(int x, int y) const;
  // The mean colour of a rectangle (clamped to the picture), in 0..1.
  glm::vec4 Average(int x0, int y0, int x1, int y1) const;

  // The picture at half its width and height, each pixel the mean of four (odd edges dropped):
  // small copies for documentation.
  Image HalfSize() const;

  // Writes a PNG; false (and an error logged naming the path) when it cannot.
  bool WritePng(const std::string& path) const;
  // Reads a PNG (or another format the reader knows); nothing, and an error naming the path, on failure.
  static std::optional<Image> LoadFile(const std::string& path);
};

}  // namespace eng
