/*
 * Registers the prop as a component and binds just the inherited fields.
 */
#include "game/world/revive/Revivable_Prop.h"

#include "engine/data/Fields.h"

namespace game {

ENG_COMPONENT(Revivable_Prop);

void Revivable_Prop::BindFields(eng::Fields<Revivable_Prop>& f) { Revivable::BindFields(f); }

}  // namespace game
