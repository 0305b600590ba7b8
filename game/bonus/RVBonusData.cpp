/*
 * Scales a timed bonus's duration by the multiplier its key selects; a key not listed keeps the
 * factor 1.
 */
#include "game/bonus/RVBonusData.h"

#include "engine/data/Fields.h"
#include "game/framework/DVR.h"

namespace game {

ENG_RECORD(RVBonusData);

float RVBonusData::GetDuration() const {
  double factor = 1;
  if (m_BonusKey == "HoverboardTimed") factor = DVR::RV_HOVERBOARD_DURATION_MULTIPLIER;
  else if (m_BonusKey == "BagTimed") factor = DVR::RV_BAGTIMED_MULTIPLIER;
  else if (m_BonusKey == "SuitTimed") factor = DVR::RV_SUITTIMED_DURATION_MULTIPLIER;
  else if (m_BonusKey == "GrindTimed") factor = DVR::RV_GRINDTIMED_DURATION_MULTIPLIER;
  // For example, 60 seconds with a multiplier of 1.5 last 90.
  return static_cast<float>(m_TimedDuration * factor);
}

}  // namespace game
