#pragma once
#include "autoplay/view/Sight.h"

namespace eng {
class World;
}  // namespace eng

namespace autoplay {

class IScreenView;

// What the player sees of the HUB economy: the HUB's counter, the food depot's stock widget and the
// kinds it takes, each worker house and, while it shows, its assignment panel. It only reads.
class HubScreenView {
 public:
  static void Look(const eng::World& _World, const IScreenView& _Screen, Sight& _Sight);
};

}  // namespace autoplay
