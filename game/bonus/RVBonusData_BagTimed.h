#pragma once
#include "game/bonus/RVBonusData.h"

namespace game {

// The golden bag: a bag without limit for a while. Not offered to a subscriber, who has one for good.
class RVBonusData_BagTimed : public RVBonusData {
 public:
  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    RVBonusData::BindFields(f);
  }
  bool CanAppear() const override;
};

}  // namespace game
