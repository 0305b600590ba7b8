#pragma once
#include "game/bonus/perma/PermaBonusData_Offset.h"

namespace game {

// Extra units a fallen guard leaves ("EnemyRewardOffset"), read when a guard falls.
class PermaBonusData_EnemyReward : public PermaBonusData_Offset {
 public:
  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    PermaBonusData_Offset::BindFields(f);
  }

  int GetValue() const override;

 protected:
  void SetValue(int _Value) const override;
};

}  // namespace game
