#pragma once
#include "game/bonus/perma/PermaBonusData_UpgradeCharacter.h"

namespace game {

// Free fire-power levels; not offered while the planets have no guards (NO_METAL_NO_ENNEMIS).
class PermaBonusData_UpgradeFirerate : public PermaBonusData_UpgradeCharacter {
 public:
  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    PermaBonusData_UpgradeCharacter::BindFields(f);
  }
  bool CanAppear() const override;
};

}  // namespace game
