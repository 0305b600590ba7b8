/*
 * Turns colour text into values for models: Resolve sends text starting with '#' to the hex parser
 * and looks up the rest by name.
 */
#include "engine/render/PaletteData.h"

#include "engine/data/Fields.h"

namespace eng {

void PaletteEntry::BindFields(Fields<PaletteEntry>& f) {
  f("m_Name", &PaletteEntry::m_Name);
  f("m_Color", &PaletteEntry::m_Color);
}
ENG_STRUCT(PaletteEntry);

void PaletteData::BindFields(Fields<PaletteData>& f) { f("m_Colors", &PaletteData::m_Colors); }
ENG_RECORD(PaletteData);

// With duplicate names the first entry wins.
std::optional<glm::vec4> PaletteData::Find(std::string_view name) const {
  for (const auto& e : m_Colors)
    if (e.m_Name == name) return e.m_Color;
  return std::nullopt;
}

// "#FF8000" gives (1, 0.502, 0, 1): three pairs fill red, green and blue, and alpha keeps its
// initial 1. Nine characters add a fourth pair for alpha.
std::optional<glm::vec4> PaletteData::ParseHex(std::string_view text) {
  if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  glm::vec4 c(1);
  for (std::size_t i = 1; i + 1 < text.size(); i += 2) {
    int v = 0;
    for (char ch : text.substr(i, 2)) {
      int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
      if (d < 0) return std::nullopt;
      v = v * 16 + d;
    }
    c[static_cast<int>(i / 2)] = float(v) / 255.f;
  }
  return c;
}

std::optional<glm::vec4> PaletteData::Resolve(std::string_view text) const {
  if (!text.empty() && text[0] == '#') return ParseHex(text);
  return Find(text);
}

}  // namespace eng
