/*
 * Turns an advert type into fixed text, with "?" for a value outside the enum.
 */
#include "game/services/Advertising.h"

namespace game::services {

const char* AdTypeName(AdType type) {
  switch (type) {
    case AdType::Banner: return "Banner";
    case AdType::Interstitial: return "Interstitial";
    case AdType::RewardedVideo: return "RewardedVideo";
  }
  return "?";
}

}  // namespace game::services
