#pragma once
#include "game/shop/ui/ShopPack.h"

namespace game {

// The subscription's card in the pop-up: one price button per option, and the publisher's privacy
// and terms pages.
class ShopPack_Subscription : public ShopPack {
 public:
  struct SubscriptionButton {
    eng::Ref<eng::ui::Label> m_Price;
    eng::Ref<eng::ui::Button> m_Button;
    eng::Ref<eng::Object> m_DisableGO;
    static void BindFields(eng::Fields<SubscriptionButton>& f);
  };
  std::vector<SubscriptionButton> m_SubscriptionButton;
  eng::Ref<eng::ui::Button> m_PrivacyButton;
  eng::Ref<eng::ui::Button> m_TermsButton;

  static void BindFields(eng::Fields<ShopPack_Subscription>& f);

  void SetSubscriptionPrice(const std::vector<std::string>& _Prices);
  void ChangePriceButtonEnableState(bool _Enable);
  // Buys option `_Index`; an index past the options or the buttons is ignored.
  void OnSubPackClicked(int _Index);
  void OnPrivacyButton();
  void OnTermsButton();

 protected:
  void OnCreate() override;
};

}  // namespace game
