/*
 * Plays the dead transformations when the jetty begins, and skips them if it is already revived,
 * even temporarily.
 */
#include "game/world/structures/Revivable_FishingBridge.h"

#include "engine/data/Fields.h"
#include "game/world/revive/Transformation.h"

namespace game {

ENG_COMPONENT(Revivable_FishingBridge);

void Revivable_FishingBridge::BindFields(eng::Fields<Revivable_FishingBridge>& f) { Revivable::BindFields(f); }

void Revivable_FishingBridge::OnBegin() {
  if (!IsRevived() && !IsTemporaryRevived()) Transformation::PlayAll(GetDeadTransfos(), true);
}

}  // namespace game
