/*
 * Loads the interface fonts through FreeType and turns characters into glyphs stored on the shared
 * atlas pages. RasterSize reduces a wanted size to one of a limited set, so that few sizes need
 * glyphs of their own. GetGlyph looks in the cache first; otherwise it picks a face, renders the
 * bitmap and has Store place it on a page. Glyphs point into those pages, so the font must be
 * released before them.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/ui/AtlasPage.h"

namespace eng::ui {

namespace {
constexpr const char* kFontDir = "/usr/share/fonts/truetype/";
// In order of preference: FaceFor asks the first file's face first and the next only for
// characters it lacks.
const char* const kRegularFiles[] = {"comfortaa/Comfortaa-Regular.ttf", "dejavu/DejaVuSans.ttf"};
const char* const kBoldFiles[] = {"comfortaa/Comfortaa-Bold.ttf", "dejavu/DejaVuSans-Bold.ttf"};
}  // namespace

// Owns one FreeType face and remembers its pixel size, which is state of the face shared by
// metrics and glyph loading. Sizes must be set through SetSize, or sizeSet no longer matches the
// face.
struct Font::Face {
  FT_Face face = nullptr;
  int sizeSet = 0;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
  void SetSize(int px) {
    if (sizeSet != px) FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
    sizeSet = px;
  }
};

namespace {
std::unique_ptr<Font>& SharedFont() {
  static std::unique_ptr<Font> font;
  return font;
}
}  // namespace

Font& Font::Shared() {
  std::unique_ptr<Font>& font = SharedFont();
  if (!font) font.reset(new Font());
  return *font;
}

void Font::ReleaseShared() { SharedFont().reset(); }

// A failure here leaves the face lists empty; the other methods then fall back to estimated
// metrics and glyphs without a picture.
Font::Font() {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib)) {
    Log::Error("UI: FreeType cannot start; text will not be drawn");
    return;
  }
  m_Library = lib;
  auto load = [&](const char* const* files, std::size_t n, std::vector<std::unique_ptr<Face>>& out) {
    for (std::size_t i = 0; i < n; ++i) {
      std::string path = std::string(kFontDir) + files[i];
      auto f = std::make_unique<Face>();
      // A file that cannot be opened is skipped, so one installed font is enough.
      if (FT_New_Face(lib, path.c_str(), 0, &f->face) == 0) out.push_back(std::move(f));
      else f->face = nullptr;
    }
  };
  load(kRegularFiles, std::size(kRegularFiles), m_Regular);
  load(kBoldFiles, std::size(kBoldFiles), m_Bold);
  // Without a bold file, bold text uses the regular ones, opened a second time so that each list
  // owns its faces.
  if (m_Bold.empty() && !m_Regular.empty()) load(kRegularFiles, std::size(kRegularFiles), m_Bold);
  if (m_Regular.empty())
    Log::Error(std::string("UI: no interface font found under ") + kFontDir + " (install fonts-comfortaa or fonts-dejavu-core)");
}

Font::~Font() {
  // Faces go before the library: FT_Done_FreeType destroys the faces still open, and releasing
  // them afterwards would touch freed memory.
  m_Regular.clear();
  m_Bold.clear();
  if (m_Library) FT_Done_FreeType(static_cast<FT_Library>(m_Library));
}

int Font::RasterSize(float pixels) {
  // Written as a negation so that NaN also ends up as 1.
  if (!(pixels > 1)) return 1;
  if (pixels <= kExactSizes) return static_cast<int>(std::lround(pixels));
  // Steps of ~6 % up to 64 px: 24, 25, 27, 29, 30, 32 ... 48, 51, 54 ...; nearby sizes share their
  // glyphs (drawn at most 3 % off their raster size), so a zoom rasterises few new ones.
  const double fine = std::log(1.06);
  if (pixels <= kFineSizes) return static_cast<int>(std::lround(kExactSizes * std::exp(std::round(std::log(pixels / kExactSizes) / fine) * fine)));
  // Above, steps of ~19 % (64, 76, 91, 108, 128, 152): large text is drawn from the page's mip
  // levels, at most a tenth off. The world's labels pass through every size while the camera
  // swoops in, and each large size of a few glyphs took a good part of a page. Larger still is
  // stretched from the largest size.
  const double coarse = std::log(2.0) / 4;
  const double k = std::round(std::log(pixels / kFineSizes) / coarse);
  // Counted from 64, a size of 100 is 2.58 steps up, which rounds to 3 and gives 108.
  return std::min(kLargestRaster, static_cast<int>(std::lround(kFineSizes * std::exp(k * coarse))));
}

// Picks the face for each character, so one line of text can mix fonts. Index 0 means that no face
// has the character; the first face is then returned to draw its box, or null when none is loaded.
Font::Face* Font::FaceFor(char32_t cp, bool bold, unsigned& glyphIndex) {
  auto& faces = bold ? m_Bold : m_Regular;
  for (auto& f : faces) {
    glyphIndex = FT_Get_Char_Index(f->face, FT_ULong(cp));
    if (glyphIndex) return f.get();
  }
  glyphIndex = 0;  // the font's own "missing" box
  return faces.empty() ? nullptr : faces.front().get();
}

bool Font::HasGlyph(char32_t cp, bool bold) {
  unsigned index = 0;
  FaceFor(cp, bold, index);
  return index != 0;
}

FontMetrics Font::Metrics(int px, bool bold) {
  // The bold flag sits above the 32 bits of the size, so the two styles never share an entry.
  std::uint64_t key = (std::uint64_t(bold) << 32) | std::uint64_t(px);
  if (auto it = m_Metrics.find(key); it != m_Metrics.end()) return it->second;
  // Estimates for when no font is loaded: 10 px gives 8, -2 and 12.
  FontMetrics m{0.8f * px, -0.2f * px, 1.2f * px};
  auto& faces = bold ? m_Bold : m_Regular;
  if (!faces.empty()) {
    // Taken from the first face only, so a line keeps its height when some characters come from
    // another font.
    Face& f = *faces.front();
    f.SetSize(px);
    // FreeType gives these in 1/64 pixel: 1216 is 19 pixels.
    m.ascender = float(f.face->size->metrics.ascender) / 64.f;
    m.descender = float(f.face->size->metrics.descender) / 64.f;
    m.lineHeight = float(f.face->size->metrics.height) / 64.f;
  }
  return m_Metrics[key] = m;
}

bool Font::Store(int w, int h, const std::uint8_t* rgba, Glyph& g) {
  glm::ivec2 at;
  // The 2 empty pixels on each side keep filtering from picking up neighbouring pictures.
  AtlasPage& page = AtlasPage::Allocate(w, h, 2, at);
  page.Blit(at, w, h, rgba);
  g.page = &page;
  // Lower left corner in xy, upper right in zw.
  g.uv = glm::vec4(page.Uv(at), page.Uv(glm::vec2(at) + glm::vec2(w, h)));
  return true;
}

const Glyph& Font::GetGlyph(char32_t cp, int px, bool bold) {
  std::uint64_t key = (std::uint64_t(bold) << 63) | (std::uint64_t(px) << 32) | std::uint64_t(cp);
  if (auto it = m_Glyphs.find(key); it != m_Glyphs.end()) return it->second;
  // Entered before rendering, so a character that fails or has no picture is remembered as well
  // and not tried again.
  Glyph& g = m_Glyphs[key];
  // Half the size stands in for the width until the face supplies the real advance.
  g.advance = 0.5f * float(px);
  unsigned index = 0;
  Face* face = FaceFor(cp, bold, index);
  if (!face) return g;
  face->SetSize(px);
  if (FT_Load_Glyph(face->face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) return g;
  FT_GlyphSlot slot = face->face->glyph;
  g.advance = float(slot->advance.x) / 64.f;
  const FT_Bitmap& bm = slot->bitmap;
  const int w = int(bm.width), h = int(bm.rows);
  // A space has no bitmap but keeps its advance, and takes no room on a page.
  if (w == 0 || h == 0) return g;
  // White everywhere, with the glyph's coverage as alpha.
  std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4, 255);
  // Rows are stepped by pitch, which can be larger than the width. FreeType's top row comes first,
  // as Blit expects.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rgba[(std::size_t(y) * w + x) * 4 + 3] = bm.buffer[y * bm.pitch + x];
  if (!Store(w, h, rgba.data(), g)) return g;
  g.size = {float(w), float(h)};
  // Offsets from the pen position on the baseline to the bitmap's left and top edges.
  g.bearing = {float(slot->bitmap_left), float(slot->bitmap_top)};
  return g;
}

}  // namespace eng::ui
