#pragma once
#include "game/bonus/RVBonusData.h"

namespace game {

// The golden tool ("GrindTimed") or the maxed tool ("ToolMaxOut"): offered while the tool upgrade is not at its maximum.
class RVBonusData_GoldenTool : public RVBonusData {
 public:
  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    RVBonusData::BindFields(f);
  }
  bool CanAppear() const override;
};

}  // namespace game
