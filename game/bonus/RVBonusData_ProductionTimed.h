#pragma once
#include "game/bonus/RVBonusData.h"

namespace game {

// Faster production for a while: machines, converters and rescued workers multiply their durations by the factor.
class RVBonusData_ProductionTimed : public RVBonusData {
 public:
  float m_ProductionSpeedFactor = 0.5f;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    RVBonusData::BindFields(f);
    f("m_ProductionSpeedFactor", &RVBonusData_ProductionTimed::m_ProductionSpeedFactor).Range(0, 100);
  }
};

}  // namespace game
