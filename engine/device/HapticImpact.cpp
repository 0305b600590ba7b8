/*
 * Turns a vibration strength into a lowercase word, with "?" for a value outside the enum.
 */
#include "engine/device/HapticImpact.h"

namespace eng::device {

const char* HapticImpactName(HapticImpact impact) {
  switch (impact) {
    case HapticImpact::Light: return "light";
    case HapticImpact::Medium: return "medium";
    case HapticImpact::Heavy: return "heavy";
  }
  return "?";
}

}  // namespace eng::device
