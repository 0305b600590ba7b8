/*
 * Gives the component the field bindings of its base shape, adding none.
 */
#include "engine/nav/NavSurface.h"

#include "engine/data/Fields.h"

namespace eng {

void NavSurface::BindFields(Fields<NavSurface>& f) { NavShape::BindFields(f); }

ENG_COMPONENT(NavSurface);

}  // namespace eng
