/*
 * Tells whether a map zone counts as opened, by asking the bubbles linked to it.
 */
#include "game/map/MiniMap_Zone.h"

#include <algorithm>

#include "engine/data/Fields.h"
#include "game/world/bubbles/BubbleSpot.h"

namespace game {

ENG_COMPONENT(MiniMap_Zone);

void MiniMap_Zone::BindFields(eng::Fields<MiniMap_Zone>& f) {
  f("m_AssociatedBubble", &MiniMap_Zone::m_AssociatedBubble);
  f("m_AssociatedZone", &MiniMap_Zone::m_AssociatedZone).Range(1, 1000);
}

bool MiniMap_Zone::IsZoneActive() const {
  // One inflated bubble is enough. Empty references are passed over, and a zone with no bubbles
  // stays closed.
  return std::any_of(m_AssociatedBubble.begin(), m_AssociatedBubble.end(),
                     [](const eng::Ref<BubbleSpot>& spot) { return spot && spot->IsInflated(); });
}

}  // namespace game
