#pragma once
#include "game/bonus/perma/PermaBonusData_Multiplier.h"

namespace game {

// The production period of the machines ("ExtractorFrequencyMultiplier"); they hear "PermaBonus_ExtractorFrequency".
class PermaBonusData_ExtractorFrequency : public PermaBonusData_Multiplier {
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
