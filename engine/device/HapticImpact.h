#pragma once

namespace eng::device {

// The three vibration strengths the game asks for.
enum class HapticImpact { Light, Medium, Heavy };

const char* HapticImpactName(HapticImpact impact);

}  // namespace eng::device
