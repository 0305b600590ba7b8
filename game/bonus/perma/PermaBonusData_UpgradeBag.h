#pragma once
#include "game/bonus/perma/PermaBonusData_UpgradeCharacter.h"

namespace game {

// Free bag levels; not offered to a subscriber, whose bag has no limit.
class PermaBonusData_UpgradeBag : public PermaBonusData_UpgradeCharacter {
 public:
  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    PermaBonusData_UpgradeCharacter::BindFields(f);
  }
  bool CanAppear() const override;
};

}  // namespace game
