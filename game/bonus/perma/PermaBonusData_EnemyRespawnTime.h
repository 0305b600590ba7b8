#pragma once
#include "game/bonus/perma/PermaBonusData_Multiplier.h"

namespace game {

// How soon a fallen guard comes back ("EnemyRespawnTimeMultiplier"); the enemy spots hear "PermaBonus_EnemyRespawnTime".
class PermaBonusData_EnemyRespawnTime : public PermaBonusData_Multiplier {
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
