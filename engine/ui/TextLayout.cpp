/*
 * Turns rich text items into positioned quads in four passes: items become a flat list of
 * elements, the list is cut into lines, the lines are measured, and the quads are placed. Lines
 * are index ranges into the element list, so that list must not change once breaking starts. All
 * measures are in canvas units, while glyphs are rasterised in screen pixels and scaled back.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/SpriteLibrary.h"

namespace eng::ui {

namespace {

// One unit of layout: a glyph, an inline picture or a forced break. Descent is zero or negative
// for a font that reaches below the baseline, as y points up.
struct Element {
  const Glyph* glyph = nullptr;
  const Sprite* sprite = nullptr;
  float k = 1;        // canvas units per raster pixel (glyphs)
  float advance = 0;  // canvas units
  float ascent = 0, descent = 0, lineHeight = 0;
  float size = 0;
  glm::vec4 color{1};
  bool space = false;
  bool lineBreak = false;
};

struct Line {
  std::size_t first = 0, last = 0;  // [first, last)
  float width = 0;                   // without trailing spaces
  float ascent = 0, descent = 0, height = 0;
};

// An inline picture as tall as its text, sitting a little below the baseline.
void AddSprite(Element e, const RichItem& it, const glm::vec4& color, std::vector<Element>& elems) {
  // At size 20 the picture is 23 high and starts 4 below the baseline, so it reaches 19 above it;
  // the advance adds a gap of 2 to its width.
  float h = it.size * 1.15f;
  float w = h * e.sprite->size.x / std::max(1.f, e.sprite->size.y);
  e.advance = w + 0.1f * it.size;
  e.ascent = std::max(e.ascent, h - 0.2f * it.size);
  // Icons keep their own colours; only the alpha follows the text.
  e.color = glm::vec4(1, 1, 1, color.w * (it.color ? it.color->w : 1.f));
  elems.push_back(e);
}

}  // namespace

TextBlock TextLayout::Build(const std::vector<RichItem>& items, const Settings& s, const glm::vec4& color) {
  Font& font = Font::Shared();
  SpriteLibrary& sprites = SpriteLibrary::Shared();
  TextBlock block;
  std::vector<Element> elems;
  float baseSize = items.empty() ? 0 : items.front().size;
  for (const RichItem& it : items) {
    const float scale = std::max(s.pixelScale, 1e-4f);
    const int px = Font::RasterSize(it.size * scale);
    // Divides by the raster size actually chosen, not the one asked for, so the text keeps its
    // canvas size even where RasterSize rounds. At size 20 and 30 raster pixels, k is 0.667.
    const float k = std::max(it.size, 0.f) / float(px);
    const FontMetrics m = font.Metrics(px, it.bold);
    Element base;
    base.k = k;
    base.size = it.size;
    base.ascent = m.ascender * k;
    base.descent = m.descender * k;
    base.lineHeight = m.lineHeight * k;
    base.color = it.color.value_or(color);
    // An item's own colour replaces the text colour, but its alpha is multiplied by the text's, so
    // fading the whole text fades coloured parts too.
    if (it.color) base.color.w *= color.w;
    switch (it.kind) {
      case RichItem::Kind::Break: {
        Element e = base;
        e.lineBreak = true;
        elems.push_back(e);
        break;
      }
      case RichItem::Kind::Sprite: {
        Element e = base;
        e.sprite = &sprites.Get(it.sprite);
        if (e.sprite->placeholder) ++block.placeholders;
        AddSprite(e, it, color, elems);
        break;
      }
      case RichItem::Kind::Text:
        for (char32_t c : it.text) {
          // Joiners and emoji variation selectors draw nothing of their own.
          if (c == 0x200D || c == 0xFE0F) continue;
          // An emoji typed into the text is drawn from the colour emoji font, like an inline sprite.
          if (c >= 0x2190 && !font.HasGlyph(c, it.bold))
            if (const Sprite* emoji = sprites.EmojiFor(c)) {
              Element e = base;
              e.sprite = emoji;
              AddSprite(e, it, color, elems);
              continue;
            }
          Element e = base;
          e.glyph = &font.GetGlyph(c, px, it.bold);
          e.advance = e.glyph->advance * k;
          e.space = c == U' ' || c == U'\t';
          elems.push_back(e);
        }
        break;
    }
  }

  // Break into lines.
  std::vector<Line> lines;
  Line cur;
  float pen = 0;
  std::size_t lastSpace = SIZE_MAX;
  // Closes the current line before element `end` and starts the next one there, with no width used
  // and no space seen.
  auto finish = [&](std::size_t end) {
    cur.last = end;
    lines.push_back(cur);
    cur = Line{};
    cur.first = end;
    pen = 0;
    lastSpace = SIZE_MAX;
  };
  for (std::size_t i = 0; i < elems.size(); ++i) {
    const Element& e = elems[i];
    if (e.lineBreak) {
      finish(i);
      // The break element lies between the two lines and belongs to neither; the measuring pass
      // finds it again at first - 1.
      cur.first = i + 1;
      continue;
    }
    // Spaces never cause a wrap, they just run past the edge. The test on i leaves at least one
    // element on every wrapped line, so an element wider than the box cannot loop or leave an
    // empty line.
    if (s.wrap && s.width > 0 && !e.space && pen + e.advance > s.width && i > cur.first) {
      // Wraps after the last space and recounts the part of the word that moves down. With width
      // 10 and advances of 2, "ab cde" overflows at "e": the first line keeps "ab " and pen
      // restarts at 4 for "cd".
      if (lastSpace != SIZE_MAX && lastSpace > cur.first) {
        finish(lastSpace + 1);
        for (std::size_t j = cur.first; j < i; ++j) pen += elems[j].advance;
      } else {
        // No usable space on this line, so the word itself is cut before this element.
        finish(i);
      }
    }
    if (e.space) lastSpace = i;
    pen += e.advance;
  }
  // The last line is added even when empty, so `lines` always has an entry and a text ending in a
  // break gets one more line.
  cur.last = elems.size();
  lines.push_back(cur);

  // Measure lines; an empty line takes the height of the break (or the text) that made it.
  for (Line& l : lines) {
    float w = 0, trimmed = 0;
    for (std::size_t i = l.first; i < l.last; ++i) {
      const Element& e = elems[i];
      if (e.lineBreak) continue;
      w += e.advance;
      if (!e.space) trimmed = w;
      l.ascent = std::max(l.ascent, e.ascent);
      l.descent = std::min(l.descent, e.descent);
      l.height = std::max(l.height, e.lineHeight);
    }
    l.width = trimmed;
    // Zero height marks a line without measured elements. The break just before it is preferred as
    // the model, then the element at its start; with no elements at all, the first item's size
    // gives rough proportions.
    if (l.height == 0) {
      const Element* ref = l.first < elems.size() ? &elems[std::min(l.first, elems.size() - 1)] : nullptr;
      if (l.first > 0 && l.first - 1 < elems.size() && elems[l.first - 1].lineBreak) ref = &elems[l.first - 1];
      if (ref) {
        l.ascent = ref->ascent;
        l.descent = ref->descent;
        l.height = ref->lineHeight;
      } else {
        l.ascent = baseSize * 0.8f;
        l.descent = -baseSize * 0.2f;
        l.height = baseSize * 1.2f;
      }
    }
  }

  float widest = 0;
  for (const Line& l : lines) widest = std::max(widest, l.width);
  const float boxWidth = s.width > 0 ? s.width : widest;
  // Line starts and baselines on whole pixels keep the glyphs as sharp as they were rasterised.
  const float px = std::max(s.pixelScale, 1e-4f);
  // At a pixel scale of 2, 3.3 becomes round(6.6) / 2 = 3.5, which is a whole screen pixel.
  auto snap = [px](float v) { return std::round(v * px) / px; };
  float baseline = 0;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    // The first line hangs its ascent from the top edge. Later ones step down by the larger of the
    // font's line height and the line's real extent, so a tall picture gets room.
    baseline = snap(li == 0 ? -l.ascent : baseline - std::max(l.height, l.ascent - l.descent) * s.lineSpacing);
    float x = snap(s.align == TextAlign::Left ? 0 : s.align == TextAlign::Center ? (boxWidth - l.width) / 2 : boxWidth - l.width);
    for (std::size_t i = l.first; i < l.last; ++i) {
      const Element& e = elems[i];
      if (e.lineBreak) continue;
      if (e.sprite) {
        float h = e.size * 1.15f;
        // Recovers the picture's width from the advance set in AddSprite; the gap is split evenly
        // between both sides. These factors must match the ones there.
        float w = e.advance - 0.1f * e.size;
        TextQuad q;
        q.page = e.sprite->page;
        q.min = {x + 0.05f * e.size, baseline - 0.2f * e.size};
        q.max = {q.min.x + w, q.min.y + h};
        q.uv = e.sprite->uv;
        q.color = e.color;
        block.quads.push_back(q);
      } else if (e.glyph && e.glyph->page) {
        TextQuad q;
        q.page = e.glyph->page;
        q.min = {x + e.glyph->bearing.x * e.k, baseline + (e.glyph->bearing.y - e.glyph->size.y) * e.k};
        q.max = q.min + e.glyph->size * e.k;
        q.uv = e.glyph->uv;
        q.color = e.color;
        block.quads.push_back(q);
      }
      x += e.advance;
    }
  }
  const Line& lastLine = lines.back();
  // Both terms are negative or zero in normal text: a last baseline at -40 with descent -5 gives
  // height 45. The width is that of the widest line, even when a box width was set.
  block.size = {widest, -(baseline + lastLine.descent)};
  block.lines = static_cast<int>(lines.size());
  return block;
}

}  // namespace eng::ui
