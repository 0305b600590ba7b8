#pragma once
#include "game/bonus/IAPBonusData.h"

namespace game {

// Bag levels for a purchase. Not offered to a subscriber or while the bag can take no level.
class IAPBonusData_BagUpgrade : public IAPBonusData {
 public:
  int m_BonusLevelCount = 2;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    IAPBonusData::BindFields(f);
    f("m_BonusLevelCount", &IAPBonusData_BagUpgrade::m_BonusLevelCount).Range(0, 1000);
  }
  bool CanAppear() const override;
};

}  // namespace game
