#pragma once
#include "game/bonus/RVBonusData.h"

namespace game {

class CurrencyData;

// A chest of one resource ("Chest"): its reward is the kind's chest reward.
class RVBonusData_Chest : public RVBonusData {
 public:
  const CurrencyData* m_CurrencyData = nullptr;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    RVBonusData::BindFields(f);
    f("m_CurrencyData", &RVBonusData_Chest::m_CurrencyData);
  }
};

}  // namespace game
