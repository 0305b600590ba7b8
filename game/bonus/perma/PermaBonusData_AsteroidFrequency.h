#pragma once
#include "game/bonus/perma/PermaBonusData_Multiplier.h"

namespace game {

// How often asteroids cross the sky (their delay multiplier, saved as "AsteroidFrequencyMultiplier").
class PermaBonusData_AsteroidFrequency : public PermaBonusData_Multiplier {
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
