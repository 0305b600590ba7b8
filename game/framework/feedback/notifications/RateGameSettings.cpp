#include "game/framework/feedback/notifications/RateGameSettings.h"

#include "engine/data/Fields.h"

namespace game {

ENG_RECORD(RateGameSettings);

void RateGameSettings::BindFields(eng::Fields<RateGameSettings>& f) {
  f("m_StoreId", &RateGameSettings::m_StoreId);
  f("m_MinCustomEvents", &RateGameSettings::m_MinCustomEvents).Range(0, 1e6);
}

}  // namespace game
