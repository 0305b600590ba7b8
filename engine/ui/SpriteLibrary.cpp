/*
 * Copies pictures into atlas pages and indexes them by name. AddPicture is the one way in: the
 * constructor feeds it white, the placeholder and the painted shapes, and AddEmoji feeds it
 * bitmaps from the emoji font, which is opened on first need. Each sprite has its own allocation,
 * so references handed out stay good while the map grows, until ReleaseShared destroys the
 * library.
 */
#include "engine/ui/SpriteLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/ui/AtlasPage.h"
#include "engine/ui/ShapePainter.h"
#include "engine/ui/SpriteSetData.h"
#include "engine/ui/Utf8.h"

namespace eng::ui {

namespace {
constexpr int kShapeSize = 128;
constexpr int kPad = 8;  // room for the smaller mipmap levels
constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
}  // namespace

namespace {
std::unique_ptr<SpriteLibrary>& SharedLibrary() {
  static std::unique_ptr<SpriteLibrary> library;
  return library;
}
}  // namespace

SpriteLibrary& SpriteLibrary::Shared() {
  std::unique_ptr<SpriteLibrary>& library = SharedLibrary();
  if (!library) library.reset(new SpriteLibrary());
  return *library;
}

void SpriteLibrary::ReleaseShared() { SharedLibrary().reset(); }

SpriteLibrary::SpriteLibrary() {
  std::vector<std::uint8_t> white(8 * 8 * 4, 255);
  // White and the placeholder go in first, because Get falls back on these two pointers for an
  // empty or unknown name.
  m_White = &AddPicture("white", 8, 8, white.data(), glm::vec4(3));
  ShapePainter::Shape p = ShapePainter::Placeholder(64);
  m_Placeholder = &AddPicture("placeholder", p.size, p.size, p.rgba.data());
  for (const std::string& name : ShapePainter::Names()) {
    ShapePainter::Shape s;
    ShapePainter::Paint(name, kShapeSize, s);
    AddPicture(name, s.size, s.size, s.rgba.data(), s.border);
  }
}

SpriteLibrary::~SpriteLibrary() {
  // The face goes before the library: FT_Done_FreeType also discards the faces it owns, so the
  // other order would free this one twice.
  if (m_EmojiFace) FT_Done_Face(static_cast<FT_Face>(m_EmojiFace));
  if (m_Library) FT_Done_FreeType(static_cast<FT_Library>(m_Library));
}

const Sprite* SpriteLibrary::Find(std::string_view name) const {
  auto it = m_Sprites.find(name);
  return it == m_Sprites.end() ? nullptr : it->second.get();
}

const Sprite& SpriteLibrary::Get(std::string_view name) {
  if (name.empty()) return *m_White;
  if (const Sprite* s = Find(name)) return *s;
  // insert reports true only for a name not yet in the set, which limits the warning to the first
  // miss.
  if (m_Warned.insert(std::string(name)).second)
    Log::Warning("UI: no sprite named '" + std::string(name) + "'; a placeholder is shown");
  return *m_Placeholder;
}

const Sprite& SpriteLibrary::AddPicture(const std::string& name, int w, int h, const std::uint8_t* rgba, glm::vec4 border) {
  // The first picture under a name wins, so pointers to it never change meaning; the new size,
  // pixels and border are ignored.
  if (const Sprite* s = Find(name)) return *s;
  glm::ivec2 at;
  AtlasPage& page = AtlasPage::Allocate(w, h, kPad, at);
  page.Blit(at, w, h, rgba);
  auto sprite = std::make_unique<Sprite>();
  sprite->name = name;
  sprite->page = &page;
  // Half a texel in, so filtering never reaches the neighbour's padding.
  glm::vec2 lo = glm::vec2(at) + 0.5f, hi = glm::vec2(at) + glm::vec2(w, h) - 0.5f;
  sprite->uv = glm::vec4(page.Uv(lo), page.Uv(hi));
  sprite->size = {float(w), float(h)};
  sprite->border = border;
  sprite->placeholder = name == "placeholder";
  // Taken before the move: the map then owns the sprite, but its address stays the same.
  const Sprite& ref = *sprite;
  m_Sprites[name] = std::move(sprite);
  return ref;
}

bool SpriteLibrary::OpenEmojiFont() {
  if (m_EmojiTried) return m_EmojiFace != nullptr;
  // Set before the attempt, so a failed one is not repeated and its warning is not logged again.
  m_EmojiTried = true;
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib)) return false;
  m_Library = lib;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, kEmojiFont, 0, &face)) {
    Log::Warning(std::string("UI: the colour emoji font ") + kEmojiFont + " cannot be read (install fonts-noto-color-emoji)");
    return false;
  }
  // A bitmap font: pick its strike rather than a scalable size.
  if (face->num_fixed_sizes > 0) FT_Select_Size(face, 0);
  m_EmojiFace = face;
  return true;
}

bool SpriteLibrary::AddEmoji(const std::string& name, std::string_view emoji) {
  if (Find(name)) return true;
  std::u32string cps = Utf8::Decode(emoji);
  char32_t cp = 0;
  // Takes the first code point that is neither a variation selector nor a joiner: U+2764 U+FE0F
  // gives U+2764. If none is left, cp stays 0 and nothing is added.
  for (char32_t c : cps)
    if (c != 0xFE0F && c != 0x200D) {
      cp = c;
      break;
    }
  if (!cp || !OpenEmojiFont()) return false;
  FT_Face face = static_cast<FT_Face>(m_EmojiFace);
  FT_UInt index = FT_Get_Char_Index(face, FT_ULong(cp));
  // Glyph index 0 means the font lacks the character. The checks run in this order because the
  // glyph slot holds this picture only after a successful load.
  if (!index || FT_Load_Glyph(face, index, FT_LOAD_COLOR) || face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) {
    Log::Warning("UI: the emoji font has no picture for the sprite '" + name + "'");
    return false;
  }
  const FT_Bitmap& bm = face->glyph->bitmap;
  const int w = int(bm.width), h = int(bm.rows);
  std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* src = bm.buffer + y * bm.pitch + x * 4;  // premultiplied BGRA
      std::uint8_t* dst = &rgba[(std::size_t(y) * w + x) * 4];
      const int a = src[3];
      // Undoes the premultiplication, rounding to nearest: a channel of 64 under alpha 128 becomes
      // (64 * 255 + 64) / 128 = 128. Fully transparent pixels become white, so filtering at the
      // edges does not pull in black.
      auto un = [a](int c) { return std::uint8_t(a ? std::min(255, (c * 255 + a / 2) / a) : 255); };
      dst[0] = un(src[2]);
      dst[1] = un(src[1]);
      dst[2] = un(src[0]);
      dst[3] = std::uint8_t(a);
    }
  AddPicture(name, w, h, rgba.data());
  return true;
}

const Sprite* SpriteLibrary::EmojiFor(char32_t cp) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
  if (const Sprite* s = Find(name)) return s;
  if (m_NoEmoji.count(cp) || !OpenEmojiFont()) return nullptr;
  FT_Face face = static_cast<FT_Face>(m_EmojiFace);
  // Asking for the index first keeps AddEmoji from logging a warning for a typed character the
  // font simply lacks.
  if (!FT_Get_Char_Index(face, FT_ULong(cp)) || !AddEmoji(name, Utf8::Encode(std::u32string(1, cp)))) {
    m_NoEmoji.insert(cp);
    return nullptr;
  }
  return Find(name);
}

void SpriteLibrary::AddSet(const SpriteSetData& set) {
  // A failed icon is skipped and the rest still load. A name already taken, even by a built-in
  // shape, keeps its picture.
  for (const SpriteEmoji& e : set.m_Emoji) AddEmoji(e.m_Name, e.m_Emoji);
}

}  // namespace eng::ui
