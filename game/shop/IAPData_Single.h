#pragma once
#include "game/shop/IAPData.h"

namespace game {

// A one-off pack (money, tickets, no-ads, starter pack), remembered in the player save as
// "IAP_" + product id + "_Bought" once bought.
class IAPData_Single : public IAPData {
 public:
  bool m_DisableUIAfterBought = false;
  bool m_HasPopUpUI = false;
  std::string m_PopUpPackUI;
  std::string m_PackUI;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    IAPData::BindFields(f);
    f("m_DisableUIAfterBought", &IAPData_Single::m_DisableUIAfterBought);
    f("m_HasPopUpUI", &IAPData_Single::m_HasPopUpUI);
    f("m_PopUpPackUI", &IAPData_Single::m_PopUpPackUI);
    f("m_PackUI", &IAPData_Single::m_PackUI);
  }

  void OnIAPTaken(const std::string& _BundleId) const override;
  bool IsIAPTaken() const override;
  bool DisableUIAfterBought() const override { return m_DisableUIAfterBought; }
};

}  // namespace game
