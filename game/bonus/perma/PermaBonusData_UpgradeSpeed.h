/*
 * A separate record type with purely inherited behaviour; the upgrade it raises is whichever
 * m_UpgradeData points to.
 */
#pragma once
#include "game/bonus/perma/PermaBonusData_UpgradeCharacter.h"

namespace game {

// Free speed levels.
class PermaBonusData_UpgradeSpeed : public PermaBonusData_UpgradeCharacter {
 public:
  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    PermaBonusData_UpgradeCharacter::BindFields(f);
  }
};

}  // namespace game
