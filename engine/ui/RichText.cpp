/*
 * Scans label text once and turns it into a flat list of styled runs, sprites and line breaks.
 * Parse splits the bytes at '<' and at line ends and hands each possible tag to ApplyTag, which
 * changes the style stacks in State or appends an item. Characters take whatever style is on top
 * of the stacks when they are added. A refused tag leaves the state untouched, so Parse can fall
 * back to showing it as text.
 */
#include "engine/ui/RichText.h"

#include <cstdlib>

#include "engine/render/PaletteData.h"
#include "engine/ui/Utf8.h"

namespace eng::ui {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Strips one pair of matching quotes; a lone or mismatched quote stays in the result.
std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) return s.substr(1, s.size() - 2);
  return s;
}

// A percentage refers to the label's base size, not the enclosing tag: with base 28, "50%" gives
// 14 even inside another size tag. On failure, out is not written.
bool ParseSize(std::string_view v, float base, float& out) {
  v = Unquote(v);
  bool percent = !v.empty() && v.back() == '%';
  if (percent) v.remove_suffix(1);
  if (v.empty()) return false;
  std::string s(v);
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  // The whole string must be a number, and !(d > 0) also turns away NaN.
  if (end != s.c_str() + s.size() || !(d > 0) || d > 10000) return false;
  out = percent ? base * float(d) / 100.f : float(d);
  return true;
}

// The size stack starts with the base size, which is never popped, so its top can be read at any
// time. An empty colour stack means the label's own colour. Bold is a counter so that nested tags
// close correctly.
struct State {
  std::vector<RichItem> items;
  std::vector<float> sizes;
  std::vector<glm::vec4> colors;
  int bold = 0;
  bool baseBold = false;

  void Add(char32_t c) {
    RichItem style;
    style.size = sizes.back();
    style.bold = baseBold || bold > 0;
    if (!colors.empty()) style.color = colors.back();
    // Extends the last run while the style is the same, so a literal '<' does not split the text
    // around it.
    if (!items.empty() && items.back().kind == RichItem::Kind::Text && items.back().size == style.size &&
        items.back().bold == style.bold && items.back().color == style.color) {
      items.back().text.push_back(c);
      return;
    }
    style.text.push_back(c);
    items.push_back(std::move(style));
  }
  void AddLiteral(std::string_view s) {
    for (char32_t c : Utf8::Decode(s)) Add(c);
  }
};

// Applies one tag (the text between '<' and '>'); false when it is not a tag we know.
bool ApplyTag(std::string_view tag, float base, State& st) {
  std::string_view t = Trim(tag);
  if (t == "b") return ++st.bold, true;
  if (t == "/b") return st.bold > 0 ? (--st.bold, true) : false;
  if (t == "/color") return st.colors.empty() ? false : (st.colors.pop_back(), true);
  if (t == "/size") return st.sizes.size() > 1 ? (st.sizes.pop_back(), true) : false;
  if (t == "br") {
    RichItem b;
    b.kind = RichItem::Kind::Break;
    b.size = st.sizes.back();
    st.items.push_back(b);
    return true;
  }
  if (t.starts_with("color=")) {
    auto c = PaletteData::ParseHex(Unquote(t.substr(6)));
    if (!c) return false;
    st.colors.push_back(*c);
    return true;
  }
  if (t.starts_with("size=")) {
    float s = 0;
    if (!ParseSize(t.substr(5), base, s)) return false;
    st.sizes.push_back(s);
    return true;
  }
  std::string_view name;
  if (t.starts_with("sprite=")) name = Unquote(t.substr(7));
  else if (t.starts_with("sprite ")) {
    std::string_view rest = Trim(t.substr(7));
    if (!rest.starts_with("name=")) return false;
    name = Unquote(rest.substr(5));
  } else {
    return false;
  }
  // Catches leftovers of a malformed tag: in name="a" b the quotes do not pair up at the ends, so
  // they remain and the tag is refused.
  if (name.empty() || name.find_first_of("\"'<> ") != std::string_view::npos) return false;
  RichItem s;
  s.kind = RichItem::Kind::Sprite;
  s.sprite = std::string(name);
  s.size = st.sizes.back();
  s.bold = st.baseBold || st.bold > 0;
  if (!st.colors.empty()) s.color = st.colors.back();
  st.items.push_back(std::move(s));
  return true;
}

}  // namespace

std::vector<RichItem> RichText::Parse(std::string_view text, float baseSize, bool bold) {
  State st;
  st.sizes.push_back(baseSize);
  st.baseBold = bold;
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\n') {
      RichItem b;
      b.kind = RichItem::Kind::Break;
      b.size = st.sizes.back();
      st.items.push_back(b);
      ++i;
      continue;
    }
    // Dropped so that a "\r\n" pair gives one break.
    if (c == '\r') {
      ++i;
      continue;
    }
    if (c == '<') {
      std::size_t close = text.find('>', i + 1);
      std::size_t nextOpen = text.find('<', i + 1);
      // The '>' must come before the next '<'. In "a < b <b>c</b>" the first '<' is therefore
      // plain text and the bold tag still works.
      if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close) &&
          ApplyTag(text.substr(i + 1, close - i - 1), baseSize, st)) {
        i = close + 1;
        continue;
      }
      st.Add(U'<');
      ++i;
      continue;
    }
    // A run of ordinary bytes up to the next special character.
    std::size_t j = i;
    while (j < text.size() && text[j] != '<' && text[j] != '\n' && text[j] != '\r') ++j;
    // Cutting at these ASCII bytes cannot split a character, because the bytes of a multi-byte
    // UTF-8 sequence are all 0x80 or above.
    st.AddLiteral(text.substr(i, j - i));
    i = j;
  }
  return st.items;
}

std::string RichText::PlainText(const std::vector<RichItem>& items) {
  std::string out;
  for (const RichItem& it : items) {
    if (it.kind == RichItem::Kind::Text) out += Utf8::Encode(it.text);
    else if (it.kind == RichItem::Kind::Break) out += '\n';
  }
  return out;
}

}  // namespace eng::ui
