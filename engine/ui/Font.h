#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace eng::ui {

class AtlasPage;

// One rasterised glyph: where it sits in a glyph page and how it is placed on the baseline, in
// pixels of the size it was rasterised at.
struct Glyph {
  const AtlasPage* page = nullptr;  // nullptr: nothing to draw (a space)
  glm::vec4 uv{0};
  glm::vec2 size{0};
  glm::vec2 bearing{0};  // from the pen to the top-left corner, y up
  float advance = 0;
};

struct FontMetrics {
  float ascender = 0, descender = 0, lineHeight = 0;  // pixels; descender is negative
};

// The interface font: a rounded face with fallbacks for the characters it lacks, rasterised by
// FreeType into the shared atlas pages at the pixel size the text is shown at, so text stays crisp at every
// scale. Sizes are rounded to a small set (every pixel up to 24, steps of about 6 % up to 64, then
// of about 19 % up to 152, stretched beyond), which keeps the pages bounded and the glyphs shared while text grows or shrinks in an animation or a
// zoom. Shared by every world of
// the process; needs no GL context.
class Font {
 public:
  static Font& Shared();
  // Forgets every rasterised glyph; the next Shared() starts anew (see UiSystem).
  static void ReleaseShared();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool Loaded() const { return !m_Regular.empty(); }
  const Glyph& GetGlyph(char32_t codepoint, int pixelSize, bool bold);
  FontMetrics Metrics(int pixelSize, bool bold);
  // Whether one of the faces draws the character (else the "missing" box is drawn).
  bool HasGlyph(char32_t codepoint, bool bold);
  // The raster size used for text shown at `pixels` pixels.
  static int RasterSize(float pixels);
  static constexpr double kExactSizes = 24;  // below this, every whole pixel size has its own glyphs
  static constexpr double kFineSizes = 64;   // below this, sizes step by ~6 %; above, by ~19 %
  static constexpr int kLargestRaster = 152;

 private:
  struct Face;
  Font();
  Face* FaceFor(char32_t codepoint, bool bold, unsigned& glyphIndex);
  bool Store(int w, int h, const std::uint8_t* rgba, Glyph& glyph);

  void* m_Library = nullptr;  // FT_Library
  std::vector<std::unique_ptr<Face>> m_Regular, m_Bold;
  std::unordered_map<std::uint64_t, Glyph> m_Glyphs;
  std::unordered_map<std::uint64_t, FontMetrics> m_Metrics;
};

}  // namespace eng::ui
