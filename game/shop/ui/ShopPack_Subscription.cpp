/*
 * Runs a card with several purchase options. An option is known by its position in
 * m_SubscriptionButton: the same index picks its price text and is what the shop receives on a
 * click. The buttons, the prices and the pack's m_SubData must therefore be in the same order. The
 * privacy and terms buttons open the shop's addresses through SafePage.
 */
#include "game/shop/ui/ShopPack_Subscription.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/shop/IAPData_Subscription.h"
#include "game/shop/IAPManager.h"
#include "game/shop/ui/SafePage.h"

namespace game {

ENG_COMPONENT(ShopPack_Subscription);
using SubscriptionButton = ShopPack_Subscription::SubscriptionButton;
ENG_STRUCT(SubscriptionButton);

void SubscriptionButton::BindFields(eng::Fields<SubscriptionButton>& f) {
  f("m_Price", &SubscriptionButton::m_Price);
  f("m_Button", &SubscriptionButton::m_Button);
  f("m_DisableGO", &SubscriptionButton::m_DisableGO);
}

void ShopPack_Subscription::BindFields(eng::Fields<ShopPack_Subscription>& f) {
  ShopPack::BindFields(f);
  f("m_SubscriptionButton", &ShopPack_Subscription::m_SubscriptionButton);
  f("m_PrivacyButton", &ShopPack_Subscription::m_PrivacyButton);
  f("m_TermsButton", &ShopPack_Subscription::m_TermsButton);
}

void ShopPack_Subscription::OnCreate() {
  ShopPack::OnCreate();
  // Each handler keeps its own copy of the index, as the loop variable is gone by the time of a
  // click.
  for (std::size_t i = 0; i < m_SubscriptionButton.size(); ++i)
    if (eng::ui::Button* button = m_SubscriptionButton[i].m_Button.Get())
      button->OnClick().Connect(*this, [this, i] { OnSubPackClicked(static_cast<int>(i)); });
  if (eng::ui::Button* privacy = m_PrivacyButton.Get()) privacy->OnClick().Connect(*this, [this] { OnPrivacyButton(); });
  if (eng::ui::Button* terms = m_TermsButton.Get()) terms->OnClick().Connect(*this, [this] { OnTermsButton(); });
}

void ShopPack_Subscription::SetSubscriptionPrice(const std::vector<std::string>& _Prices) {
  // Stops at the shorter list: with three buttons and two prices, the third button keeps the text
  // it had.
  for (std::size_t i = 0; i < m_SubscriptionButton.size() && i < _Prices.size(); ++i)
    if (eng::ui::Label* price = m_SubscriptionButton[i].m_Price.Get()) price->SetText(_Prices[i]);
}

void ShopPack_Subscription::ChangePriceButtonEnableState(bool _Enable) {
  for (const SubscriptionButton& option : m_SubscriptionButton) {
    if (eng::ui::Button* button = option.m_Button.Get()) button->SetInteractable(_Enable);
    // The overlay is the inverse of the button, so both must change together.
    if (eng::Object* disabled = option.m_DisableGO.Get()) disabled->SetActive(!_Enable);
  }
}

void ShopPack_Subscription::OnSubPackClicked(int _Index) {
  // Null when no pack is set as well as when the pack is of another kind; both cases end in the
  // warning.
  const auto* sub = dynamic_cast<const IAPData_Subscription*>(m_IAPData);
  // The index must fit both the buttons and the pack's options. With three buttons and two options
  // in m_SubData, 0 and 1 go on to the shop while 2 is logged and dropped.
  if (!sub || _Index < 0 || _Index >= static_cast<int>(m_SubscriptionButton.size()) ||
      _Index >= static_cast<int>(sub->m_SubData.size())) {
    eng::Log::Warning("[IAPManager] No subscription option " + std::to_string(_Index) + " on the card");
    return;
  }
  // Only the index is passed, not the pack, so the shop has to find the subscription by itself.
  if (IAPManager* shop = IAPManager::Instance()) shop->TryToBuySubscription(_Index);
}

void ShopPack_Subscription::OnPrivacyButton() {
  // The result is not needed here, as SafePage logs an address it refuses.
  if (const IAPManager* shop = IAPManager::Instance()) SafePage::Open(shop->m_PrivacyPolicyUrl);
}

void ShopPack_Subscription::OnTermsButton() {
  if (const IAPManager* shop = IAPManager::Instance()) SafePage::Open(shop->m_TermsOfUseUrl);
}

}  // namespace game
