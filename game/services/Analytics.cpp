/*
 * Turns the analytics enums into fixed words that LocalAnalytics writes to its file, so a changed
 * word changes the logged data. A value outside its enum gives "?".
 */
#include "game/services/Analytics.h"

namespace game::services {

const char* AdPlacementTypeName(AdPlacementType type) {
  switch (type) {
    case AdPlacementType::HighValue: return "HighValue";
    case AdPlacementType::Default: return "Default";
    case AdPlacementType::User: return "User";
  }
  return "?";
}

const char* ResourceFlowTypeName(ResourceFlowType type) {
  switch (type) {
    case ResourceFlowType::Undefined: return "Undefined";
    case ResourceFlowType::Source: return "Source";
    case ResourceFlowType::Sink: return "Sink";
  }
  return "?";
}

}  // namespace game::services
