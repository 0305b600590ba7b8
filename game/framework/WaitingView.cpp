/*
 * Makes WaitingView a component whose bound fields are exactly those of View.
 */
#include "game/framework/WaitingView.h"

#include "engine/data/Fields.h"

namespace game {

ENG_COMPONENT(WaitingView);

void WaitingView::BindFields(eng::Fields<WaitingView>& f) { View<WaitingView>::BindFields(f); }

}  // namespace game
