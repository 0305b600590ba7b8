#pragma once
#include "game/world/revive/Revivable.h"

namespace game {

// A decoration that only changes its looks when revived.
class Revivable_Prop : public Revivable {
 public:
  static void BindFields(eng::Fields<Revivable_Prop>& f);
};

}  // namespace game
