/*
 * Reads PNG files into RGBA bytes, samples, averages and halves them, and writes them back out.
 * Everything relies on one layout: four bytes per pixel, rows from the top with no padding, so
 * pixel (x, y) starts at (y * width + x) * 4.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#include <stb_image_write.h>

namespace eng {

glm::vec4 Image::Pixel(int x, int y) const {
  if (Empty()) return glm::vec4(0);
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.f;
}

// Both corners are included and may come in either order: (3, 1) to (2, 0) averages four pixels. A
// rectangle wholly outside shrinks to the nearest edge pixels.
glm::vec4 Image::Average(int x0, int y0, int x1, int y1) const {
  if (Empty()) return glm::vec4(0);
  x0 = std::clamp(x0, 0, width - 1);
  x1 = std::clamp(x1, 0, width - 1);
  y0 = std::clamp(y0, 0, height - 1);
  y1 = std::clamp(y1, 0, height - 1);
  glm::vec4 sum(0);
  int n = 0;
  for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
      sum += Pixel(x, y);
      ++n;
    }
  return n ? sum / float(n) : glm::vec4(0);
}

bool Image::WritePng(const std::string& path) const {
  // The size test keeps the writer from reading past the end of a buffer that does not match the
  // dimensions.
  if (Empty() || rgba.size() != std::size_t(width) * height * 4) {
    Log::Error("Screenshot '" + path + "': no picture to write");
    return false;
  }
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  // The error code only stops an exception; a directory that could not be made shows up as a
  // failed write below.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::Error("Screenshot '" + path + "': cannot write the file");
    return false;
  }
  return true;
}

std::optional<Image> Image::LoadFile(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels makes the buffer RGBA whatever the file holds; n receives the file's own
  // count and is not used.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    Log::Error("Image '" + path + "': cannot read it (" + std::string(stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")");
    return std::nullopt;
  }
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(data, data + std::size_t(w) * h * 4);
  stbi_image_free(data);
  return img;
}

// A 5 by 3 picture becomes 2 by 1, and a side of 1 becomes 0, which makes the result Empty().
Image Image::HalfSize() const {
  Image half;
  half.width = width / 2;
  half.height = height / 2;
  half.rgba.resize(static_cast<std::size_t>(half.width) * static_cast<std::size_t>(half.height) * 4);
  const auto at = [this](int x, int y, int c) {
    return static_cast<unsigned>(rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)]);
  };
  for (int y = 0; y < half.height; ++y)
    for (int x = 0; x < half.width; ++x)
      for (int c = 0; c < 4; ++c) {
        // Adding 2 before dividing by 4 rounds to nearest: 10, 10, 11 and 11 sum to 42 and give
        // 11. The sum is unsigned because it can reach 1020.
        const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
        half.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(half.width) + static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>((sum + 2) / 4);
      }
  return half;
}

}  // namespace eng
