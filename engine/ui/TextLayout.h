#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/RichText.h"

namespace eng::ui {

class AtlasPage;

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

// One textured quad of laid-out text (a glyph or an inline sprite), in canvas units relative to
// the top-left corner of the text block, y up (so lines go to negative y).
struct TextQuad {
  const AtlasPage* page = nullptr;
  glm::vec2 min{0}, max{0};
  glm::vec4 uv{0};
  glm::vec4 color{1};
};

struct TextBlock {
  std::vector<TextQuad> quads;
  glm::vec2 size{0};  // width of the widest line, height of all lines
  int lines = 0;
  int placeholders = 0;  // inline sprites drawn as the placeholder
};

// Lays parsed rich text out in lines: glyphs from the shared font, rasterised at the size the text
// is shown at on screen (canvas units times `pixelScale`), inline sprites as tall as their text
// (emoji typed into the text, which the font lacks, are drawn the same way from the emoji font),
// words wrapped at `width` when wrapping, lines aligned left, centre or right within `width` (or
// within the widest line when width is 0).
class TextLayout {
 public:
  struct Settings {
    float width = 0;
    bool wrap = false;
    TextAlign align = TextAlign::Left;
    float lineSpacing = 1;
    float pixelScale = 1;  // screen pixels per canvas unit
  };
  static TextBlock Build(const std::vector<RichItem>& items, const Settings& settings, const glm::vec4& color);
};

}  // namespace eng::ui
