#pragma once
#include "game/bonus/RVBonusData.h"

namespace game {

// The hoverboard for a while, with its speed offset.
class RVBonusData_HoverboardTimed : public RVBonusData {
 public:
  float m_SpeedOffset = 0;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    RVBonusData::BindFields(f);
    f("m_SpeedOffset", &RVBonusData_HoverboardTimed::m_SpeedOffset);
  }
};

}  // namespace game
