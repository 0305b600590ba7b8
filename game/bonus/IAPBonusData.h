#pragma once
#include <string>

#include "game/bonus/BonusData.h"

namespace game {

// A bonus paid with a purchase: the shop's bonus pack, by id. Offered only once the shop is
// initialised, and a once-only pack only until it is bought.
class IAPBonusData : public BonusData {
 public:
  std::string m_IAPData;  // the shop's bonus pack
  bool m_CanOnlyBeBoughtOnce = false;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    BonusData::BindFields(f);
    f("m_IAPData", &IAPBonusData::m_IAPData);
    f("m_CanOnlyBeBoughtOnce", &IAPBonusData::m_CanOnlyBeBoughtOnce);
  }
  bool CanAppear() const override;
};

}  // namespace game
