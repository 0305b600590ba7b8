#pragma once
#include "game/bonus/perma/PermaBonusData.h"

namespace game {

// Bigger chests: moves the saved "ChestMultiplier" by `m_PercentOffset`; always offered. The chests
// hear "PermaBonus_Chest" and show their new reward.
class PermaBonusData_ChestValue : public PermaBonusData {
 public:
  float m_PercentOffset = 0.1f;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    PermaBonusData::BindFields(f);
    f("m_PercentOffset", &PermaBonusData_ChestValue::m_PercentOffset).Range(-1000, 1000);
  }

  bool CanAppear() const override { return true; }
  void Apply() const override;
};

}  // namespace game
