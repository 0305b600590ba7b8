/*
 * Binds a planet record's fields to its members; only the level template is required, and
 * GameManager checks the map template itself.
 */
#include "game/framework/LevelData.h"

#include "engine/data/Fields.h"

namespace game {

ENG_RECORD(LevelData);

void LevelData::BindFields(eng::Fields<LevelData>& f) {
  f("m_LevelName", &LevelData::m_LevelName);
  f("m_LevelTemplate", &LevelData::m_LevelTemplate).Required();
  f("m_MetaPlanetTemplate", &LevelData::m_MetaPlanetTemplate);
  f("m_PlanetIcon", &LevelData::m_PlanetIcon);
}

}  // namespace game
