#pragma once
#include "game/bonus/perma/PermaBonusData_Multiplier.h"

namespace game {

// The price of every upgrade ("UpgradeCostMultiplier"), read whenever a price is computed.
class PermaBonusData_UpgradeCostMultiplier : public PermaBonusData_Multiplier {
 public:
  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    PermaBonusData_Multiplier::BindFields(f);
  }

  float GetValue() const override;

 protected:
  void SetValue(float _Value) const override;
};

}  // namespace game
