/*
 * Adds no data or behaviour: the fields, offer test and granting of levels come from the base
 * class.
 */
#pragma once
#include "game/bonus/perma/PermaBonusData_UpgradeCharacter.h"

namespace game {

// Free oxygen levels.
class PermaBonusData_UpgradeLife : public PermaBonusData_UpgradeCharacter {
 public:
  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    PermaBonusData_UpgradeCharacter::BindFields(f);
  }
};

}  // namespace game
