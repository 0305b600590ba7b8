/*
 * Turns a label's text into positioned quads and adds them to the batch. Layout splits the text
 * into styled items, has TextLayout arrange them and keeps the result until something in its key
 * or the text changes. PreferredSize and Build both go through that cache, so measuring and
 * drawing agree for the same pixel scale. Build then only places the finished block in the
 * rectangle and applies the group alpha.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/UiBatch.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Utf8.h"

#include "engine/data/Fields.h"

namespace eng::ui {

ENG_ENUM_NAMES(TextAlign, "left", "center", "right");
ENG_ENUM_NAMES(TextVerticalAlign, "top", "middle", "bottom");

void Label::BindFields(Fields<Label>& f) {
  Graphic::BindFields(f);
  f("m_Text", &Label::m_Text);
  f("m_FontSize", &Label::m_FontSize).Range(1, 1000);
  f("m_Bold", &Label::m_Bold);
  f("m_Rich", &Label::m_Rich);
  f("m_Alignment", &Label::m_Alignment);
  f("m_VerticalAlignment", &Label::m_VerticalAlignment);
  f("m_Wrap", &Label::m_Wrap);
  f("m_AutoWidth", &Label::m_AutoWidth);
  f("m_LineSpacing", &Label::m_LineSpacing).Range(0.1, 10);
  f("m_OutlineColor", &Label::m_OutlineColor);
  f("m_ShadowOffset", &Label::m_ShadowOffset);
}
ENG_COMPONENT(Label);

const TextBlock& Label::Layout(float pixelScale) {
  UiRect* rect = Rect();
  Key key;
  key.size = m_FontSize;
  key.width = rect && !m_AutoWidth ? rect->RectSize().x : 0;
  key.lineSpacing = m_LineSpacing;
  // The rounded raster size stands in the key instead of the pixel scale, so small zoom steps
  // reuse the cached block.
  key.raster = Font::RasterSize(m_FontSize * pixelScale);
  key.bold = m_Bold;
  key.rich = m_Rich;
  key.wrap = m_Wrap && !m_AutoWidth;
  key.align = m_Alignment;
  // Colour is part of the key because the layout bakes it into the quads. Group alpha is left out,
  // so a fade does not lay the text out again.
  key.color = m_Color * m_StateTint;
  if (m_HasCache && key == m_CachedKey && m_CachedText == m_Text) return m_Cached;
  std::vector<RichItem> items;
  const float size = std::isfinite(m_FontSize) ? std::max(m_FontSize, 0.f) : 0.f;
  if (m_Rich) {
    items = RichText::Parse(m_Text, size, m_Bold);
  } else {
    // Plain text: every character as written, newlines still break.
    std::string_view rest = m_Text;
    while (true) {
      std::size_t nl = rest.find('\n');
      RichItem t;
      t.size = size;
      t.bold = m_Bold;
      t.text = Utf8::Decode(rest.substr(0, nl));
      // Empty pieces are dropped but their breaks stay: "a\n\nb" gives text, break, break, text.
      if (!t.text.empty()) items.push_back(t);
      if (nl == std::string_view::npos) break;
      RichItem b;
      b.kind = RichItem::Kind::Break;
      b.size = size;
      items.push_back(b);
      rest.remove_prefix(nl + 1);
    }
  }
  TextLayout::Settings s;
  s.width = key.width;
  s.wrap = key.wrap;
  s.align = m_Alignment;
  s.lineSpacing = m_LineSpacing;
  s.pixelScale = pixelScale;
  m_Cached = TextLayout::Build(items, s, glm::clamp(key.color, glm::vec4(0), glm::vec4(1)));
  m_CachedKey = key;
  m_CachedText = m_Text;
  m_HasCache = true;
  return m_Cached;
}

glm::vec2 Label::PreferredSize(float pixelScale) { return Layout(pixelScale).size; }

void Label::Build(UiBatch& batch, const DrawContext& ctx) {
  UiRect* rect = Rect();
  if (!rect || m_Text.empty()) return;
  // Used only as a visibility test, since the quads carry their own colours. Text with a colour
  // tag therefore vanishes too once the label's alpha is near 0.
  const glm::vec4 color = DrawColor(ctx.alpha);
  if (color.w <= 0.001f) return;
  const TextBlock& block = Layout(ctx.pixelScale);
  const glm::vec2 mn = rect->LocalMin(), mx = rect->LocalMax();
  // The block hangs down from its top edge with y up. In a rectangle from 0 to 100, a
  // middle-aligned block 40 high gets top 50 + 20 = 70.
  float top = m_VerticalAlignment == TextVerticalAlign::Top      ? mx.y
              : m_VerticalAlignment == TextVerticalAlign::Bottom ? mn.y + block.size.y
                                                                  : (mn.y + mx.y) * 0.5f + block.size.y * 0.5f;
  float left = mn.x;
  // Auto width passes a width of 0 to the layout, so the block is aligned against the rectangle
  // here: 60 wide in 100, centred, starts 20 in.
  if (m_AutoWidth) {
    const float w = mx.x - mn.x;
    left = m_Alignment == TextAlign::Left ? mn.x : m_Alignment == TextAlign::Right ? mx.x - block.size.x : mn.x + (w - block.size.x) * 0.5f;
  }
  const glm::vec2 origin = glm::vec2(left, top) + batch.PixelSnap({left, top});
  // The shadow goes into the batch first so that the text is drawn over it.
  if (m_OutlineColor.w > 0) {
    glm::vec4 sc = m_OutlineColor;
    for (const TextQuad& q : block.quads) {
      glm::vec4 c = sc;
      c.w *= q.color.w * ctx.alpha;
      batch.Quad(origin + q.min + m_ShadowOffset, origin + q.max + m_ShadowOffset, q.uv, c, q.page);
    }
  }
  for (const TextQuad& q : block.quads) {
    glm::vec4 c = q.color;  // the label's colour, a tag's colour, or white for icons
    c.w *= ctx.alpha;
    batch.Quad(origin + q.min, origin + q.max, q.uv, c, q.page);
  }
}

}  // namespace eng::ui
