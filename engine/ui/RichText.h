#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace eng::ui {

// A piece of parsed rich text: a run of characters in one style, an inline sprite or a line break.
struct RichItem {
  enum class Kind { Text, Sprite, Break };
  Kind kind = Kind::Text;
  std::u32string text;              // Text
  std::string sprite;               // Sprite: the name
  float size = 0;                   // font size in canvas units
  bool bold = false;
  std::optional<glm::vec4> color;   // none: the label's colour
  bool operator==(const RichItem&) const = default;
};

// Parses the rich-text subset of labels: <b>...</b>, <color=#RRGGBB[AA]>...</color>,
// <size=N> or <size=N%>...</size>, <sprite name="Name"> (an inline icon as tall as the text),
// <br> and plain newlines. Tags nest. Anything else, a tag that never closes its '>', an unknown tag
// or a closing tag with nothing open, is shown as written: a malformed text stays readable.
class RichText {
 public:
  static std::vector<RichItem> Parse(std::string_view text, float baseSize, bool bold = false);
  // Only the text as plain characters (sprites and tags dropped); for tests and logs.
  static std::string PlainText(const std::vector<RichItem>& items);
};

}  // namespace eng::ui
