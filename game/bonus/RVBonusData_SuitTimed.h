#pragma once
#include "game/bonus/RVBonusData.h"

namespace game {

// The golden suit for a while: the astronaut keeps his oxygen.
class RVBonusData_SuitTimed : public RVBonusData {
 public:
  float m_SpeedFactor = 1;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    RVBonusData::BindFields(f);
    f("m_SpeedFactor", &RVBonusData_SuitTimed::m_SpeedFactor);
  }
};

}  // namespace game
