#pragma once
#include "engine/nav/NavShape.h"

namespace eng {

// A static obstacle of a level (a rock, a wall): its footprint is cut out of the walkable surface
// when the navigation mesh is baked, over the height range of its shape.
class NavObstacle : public NavShape {
 public:
  static void BindFields(Fields<NavObstacle>& f);
};

}  // namespace eng
