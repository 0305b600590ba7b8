#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace eng::ui {

// A text element: rich text (bold, colour, size, inline sprites by name, line breaks, see
// RichText) in the interface font, aligned left, centre or right and top, middle or bottom in its
// rectangle, wrapped at the rectangle's width when asked. With auto width the rectangle follows
// the text (for rows of icons and counts). Not a hit target unless told.
class Label : public Graphic {
 public:
  Label() { m_HitTarget = false; }
  static void BindFields(Fields<Label>& f);

  void Build(UiBatch& batch, const DrawContext& context) override;
  glm::vec2 PreferredSize(float pixelScale) override;

  void SetText(std::string text) { m_Text = std::move(text); }
  const std::string& GetText() const { return m_Text; }
  void SetFontSize(float size) { m_FontSize = size; }
  void SetAlignment(TextAlign align) { m_Alignment = align; }
  // The laid-out text for a pixel scale (cached while nothing changes).
  const TextBlock& Layout(float pixelScale);

  std::string m_Text;
  float m_FontSize = 28;
  bool m_Bold = false;
  bool m_Rich = true;
  TextAlign m_Alignment = TextAlign::Center;
  TextVerticalAlign m_VerticalAlignment = TextVerticalAlign::Middle;
  bool m_Wrap = false;
  bool m_AutoWidth = false;
  float m_LineSpacing = 1;
  glm::vec4 m_OutlineColor{0, 0, 0, 0};  // a soft shadow under the text when its alpha is above 0
  glm::vec2 m_ShadowOffset{0, -2};

 private:
  struct Key {
    float size = 0, width = 0, lineSpacing = 0;
    int raster = 0;
    bool bold = false, rich = false, wrap = false;
    TextAlign align = TextAlign::Left;
    glm::vec4 color{0};
    bool operator==(const Key&) const = default;
  };
  Key m_CachedKey;
  std::string m_CachedText;
  TextBlock m_Cached;
  bool m_HasCache = false;
};

}  // namespace eng::ui
