#pragma once
#include "game/bonus/IAPBonusData.h"

namespace game {

class UpgradeData;

// A character upgrade for a purchase; not offered once the upgrade is at its maximum.
class IAPBonusData_PlayerUpgrade : public IAPBonusData {
 public:
  const UpgradeData* m_UpgradeData = nullptr;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    IAPBonusData::BindFields(f);
    f("m_UpgradeData", &IAPBonusData_PlayerUpgrade::m_UpgradeData);
  }
  bool CanAppear() const override;
};

}  // namespace game
