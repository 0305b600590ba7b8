#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

class BubbleSpot;

// A zone of the planet as the in-game map draws it: opened once one of its bubbles is inflated.
class MiniMap_Zone : public eng::Component {
 public:
  std::vector<eng::Ref<BubbleSpot>> m_AssociatedBubble;
  int m_AssociatedZone = 1;  // 1-based overlay of the planet's map

  static void BindFields(eng::Fields<MiniMap_Zone>& f);

  bool IsZoneActive() const;
  int GetAssociatedZone() const { return m_AssociatedZone; }
};

}  // namespace game
