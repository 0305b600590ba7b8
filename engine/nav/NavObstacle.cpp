/*
 * Binds the fields of NavShape and adds none of its own.
 */
#include "engine/nav/NavObstacle.h"

#include "engine/data/Fields.h"

namespace eng {

void NavObstacle::BindFields(Fields<NavObstacle>& f) { NavShape::BindFields(f); }

ENG_COMPONENT(NavObstacle);

}  // namespace eng
