#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/data/Record.h"

namespace eng {

template <class C>
class Fields;

struct PaletteEntry {
  std::string m_Name;
  glm::vec4 m_Color{1};
  static void BindFields(Fields<PaletteEntry>& f);
};

// A designer record of named colours (data/records/Palettes/<id>.json): models name their colours
// from it, so a whole scene keeps one harmonious set.
class PaletteData : public Record {
 public:
  std::optional<glm::vec4> Find(std::string_view name) const;
  // A palette name or "#RRGGBB" / "#RRGGBBAA"; nothing when neither.
  std::optional<glm::vec4> Resolve(std::string_view text) const;
  static std::optional<glm::vec4> ParseHex(std::string_view text);

  static void BindFields(Fields<PaletteData>& f);
  std::vector<PaletteEntry> m_Colors;
};

}  // namespace eng
