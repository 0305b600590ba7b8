/*
 * Registers the rating settings record and binds its one field, the store identifier.
 */
#include "game/framework/feedback/notifications/RateGameSettings.h"

#include "engine/data/Fields.h"

namespace game {

ENG_RECORD(RateGameSettings);

void RateGameSettings::BindFields(eng::Fields<RateGameSettings>& f) {
  f("m_StoreId", &RateGameSettings::m_StoreId);
}

}  // namespace game
