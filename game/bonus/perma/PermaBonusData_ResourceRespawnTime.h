#pragma once
#include "game/bonus/perma/PermaBonusData_Multiplier.h"

namespace game {

// How soon a harvested resource grows back ("ResourceRespawnTimeMultiplier"); the resources hear "PermaBonus_ResourceRespawnTime".
class PermaBonusData_ResourceRespawnTime : public PermaBonusData_Multiplier {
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
