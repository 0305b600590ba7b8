#pragma once
#include "game/bonus/perma/PermaBonusData_Multiplier.h"

namespace game {

// Every guard's life ("EnemyLifeMultiplier"); the guards hear "PermaBonus_EnemyLife".
class PermaBonusData_EnemyLife : public PermaBonusData_Multiplier {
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
