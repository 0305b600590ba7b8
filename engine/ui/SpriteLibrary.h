#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/Sprite.h"

namespace eng::ui {

class AtlasPage;
class SpriteSetData;

// Every picture the interface draws, by name: the built-in shapes (ShapePainter), the colour emoji
// named by sprite sets (from the system's colour emoji font, read by FreeType at its bitmap strike
// and kept at that resolution, so icons stay sharp when shown large) and pictures added in code.
// A name that is missing shows a placeholder and is warned about once. Shared by every world of
// the process; builds its pages on the CPU, so it works without a GL context.
class SpriteLibrary {
 public:
  static SpriteLibrary& Shared();
  // Forgets every sprite; the next Shared() starts anew with the built-in shapes (see UiSystem).
  static void ReleaseShared();
  ~SpriteLibrary();
  SpriteLibrary(const SpriteLibrary&) = delete;
  SpriteLibrary& operator=(const SpriteLibrary&) = delete;

  // The sprite, or the placeholder (warned once per name). An empty name is plain white.
  const Sprite& Get(std::string_view name);
  // The sprite, or nullptr; never warns.
  const Sprite* Find(std::string_view name) const;
  const Sprite& White() const { return *m_White; }
  const Sprite& Placeholder() const { return *m_Placeholder; }

  // Adds (or keeps) a sprite drawn from the first emoji of `emoji`; false with a warning when the
  // emoji font or that emoji is missing (the name then shows the placeholder).
  bool AddEmoji(const std::string& name, std::string_view emoji);
  void AddSet(const SpriteSetData& set);
  // The colour emoji for a character typed into a text ("U+1F332" by name), made on first use;
  // nullptr when the emoji font has none (asked once per character).
  const Sprite* EmojiFor(char32_t codepoint);
  // Adds a picture (straight-alpha RGBA, top row first); replaces nothing that exists.
  const Sprite& AddPicture(const std::string& name, int w, int h, const std::uint8_t* rgba, glm::vec4 border = glm::vec4(0));

  std::size_t Count() const { return m_Sprites.size(); }

 private:
  SpriteLibrary();
  bool OpenEmojiFont();

  // Looked up by string_view every frame: no temporary strings.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::unique_ptr<Sprite>, NameHash, std::equal_to<>> m_Sprites;
  std::unique_ptr<Sprite> m_WhiteOwned, m_PlaceholderOwned;
  const Sprite* m_White = nullptr;
  const Sprite* m_Placeholder = nullptr;
  std::set<std::string, std::less<>> m_Warned;
  std::set<char32_t> m_NoEmoji;
  void* m_Library = nullptr;  // FT_Library
  void* m_EmojiFace = nullptr;  // FT_Face
  bool m_EmojiTried = false;
};

}  // namespace eng::ui
