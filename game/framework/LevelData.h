#pragma once
#include <string>

#include "engine/data/Record.h"

namespace eng {
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

// A planet as the designers describe it: its name, the template of its Level, the template of its
// planet on the map, and the picture the main menu shows for it. Records of data/records/Levels.
class LevelData : public eng::Record {
 public:
  std::string m_LevelName;
  const eng::Template* m_LevelTemplate = nullptr;
  const eng::Template* m_MetaPlanetTemplate = nullptr;
  // The name of the picture; the main menu turns it into an image.
  std::string m_PlanetIcon;

  static void BindFields(eng::Fields<LevelData>& f);
};

}  // namespace game
