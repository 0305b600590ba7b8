#pragma once
#include "game/world/revive/Revivable.h"

namespace game {

// A fishing jetty: a revivable whose dead look shows from its first frame, so it never flashes its
// living colours before the fog's revival pass reaches it.
class Revivable_FishingBridge : public Revivable {
 public:
  static void BindFields(eng::Fields<Revivable_FishingBridge>& f);

 protected:
  // Its renderers take their materials as they are made, after their parent: the dead look is
  // played once they all exist, unless a revival got there first.
  void OnBegin() override;
};

}  // namespace game
