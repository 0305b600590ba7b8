#pragma once
#include "engine/nav/NavShape.h"

namespace eng {

// Walkable geometry of a level: ground, island tops, bridge decks. The navigation mesh is baked
// from the tops of these shapes (any face flat enough to walk on).
class NavSurface : public NavShape {
 public:
  static void BindFields(Fields<NavSurface>& f);
};

}  // namespace eng
