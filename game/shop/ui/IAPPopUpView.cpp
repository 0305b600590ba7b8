/*
 * Shows one of three cards and routes the buy click to the shop. The Init methods fill the cards,
 * then a Display method picks one and keeps it in m_CurrentPack, which the buy button acts on. The
 * button's price is copied from the card at that moment, so a card has to be initialised before it
 * is displayed.
 */
#include "game/shop/ui/IAPPopUpView.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/shop/IAPData.h"
#include "game/shop/IAPManager.h"
#include "game/shop/ui/ShopPack_Single.h"
#include "game/shop/ui/ShopPack_Subscription.h"

namespace game {

ENG_COMPONENT(IAPPopUpView);

void IAPPopUpView::BindFields(eng::Fields<IAPPopUpView>& f) {
  View<IAPPopUpView>::BindFields(f);
  f("m_NoAdPack", &IAPPopUpView::m_NoAdPack);
  f("m_StarterPack", &IAPPopUpView::m_StarterPack);
  f("m_VIPPack", &IAPPopUpView::m_VIPPack);
  f("m_BuyButton", &IAPPopUpView::m_BuyButton);
  f("m_CloseButton", &IAPPopUpView::m_CloseButton);
  f("m_BuyPriceText", &IAPPopUpView::m_BuyPriceText);
}

void IAPPopUpView::OnCreate() {
  View<IAPPopUpView>::OnCreate();
  if (eng::ui::Button* buy = m_BuyButton.Get()) buy->OnClick().Connect(*this, [this] { OnBoughtButtonClick(); });
  if (eng::ui::Button* close = m_CloseButton.Get()) close->OnClick().Connect(*this, [this] { ClosePopUp(); });
}

// A null card leaves the cards and the buy button inactive, though the view still opens.
void IAPPopUpView::Display(ShopPack* _Card) {
  m_CurrentPack = _Card;
  ShopPack* cards[] = {m_NoAdPack.Get(), m_StarterPack.Get(), m_VIPPack.Get()};
  for (ShopPack* card : cards)
    if (card) card->GetObject().SetActive(card == _Card);
  // The one-off cards are bought with the pop-up's own button; the subscription has its options.
  if (eng::ui::Button* buy = m_BuyButton.Get()) buy->GetObject().SetActive(_Card && _Card != m_VIPPack.Get());
  // The subscription has several prices rather than one: the cast gives null for it and the label
  // keeps its earlier text.
  if (const auto* single = dynamic_cast<const ShopPack_Single*>(_Card))
    if (eng::ui::Label* price = m_BuyPriceText.Get()) price->SetText(single->GetPrice());
  Show();
}

void IAPPopUpView::DisplayNoAdsPopUp() { Display(m_NoAdPack.Get()); }
void IAPPopUpView::DisplayStarterPackPopUp() { Display(m_StarterPack.Get()); }
void IAPPopUpView::DisplayVIPPopUp() {
  if (const IAPManager* shop = IAPManager::Instance(); shop && shop->IsSubscribed()) return;
  Display(m_VIPPack.Get());
}

void IAPPopUpView::InitNoAdPack(const IAPData& _Data, const std::string& _Price, const std::string& _Promo) {
  if (ShopPack_Single* card = m_NoAdPack.Get()) card->Init(_Data, _Price, _Promo);
}

void IAPPopUpView::InitStarterPack(const IAPData& _Data, const std::string& _Price, const std::string& _Promo) {
  if (ShopPack_Single* card = m_StarterPack.Get()) card->Init(_Data, _Price, _Promo);
}

void IAPPopUpView::InitVIPPack(const IAPData& _Data, const std::vector<std::string>& _Price) {
  ShopPack_Subscription* card = m_VIPPack.Get();
  if (!card) return;
  // The price arguments stay empty because each option has its own label, filled by the next call.
  card->Init(_Data, "", "");
  card->SetSubscriptionPrice(_Price);
  // This enables the options again, so a caller that wants them disabled must call
  // ChangeVIPButtonEnableState(false) after this method.
  card->ChangePriceButtonEnableState(true);
}

void IAPPopUpView::ChangeVIPButtonEnableState(bool _Enable) {
  if (ShopPack_Subscription* card = m_VIPPack.Get()) card->ChangePriceButtonEnableState(_Enable);
}

// Refreshes the one-off cards only; the subscription card's rewards are drawn when it is
// initialised or created.
void IAPPopUpView::RefreshRewards() {
  if (ShopPack_Single* card = m_StarterPack.Get()) card->RefreshRewards();
  if (ShopPack_Single* card = m_NoAdPack.Get()) card->RefreshRewards();
}

void IAPPopUpView::ClosePopUp() {
  // The shop is told first, while the view is still open; with no shop the view hides all the
  // same.
  if (IAPManager* shop = IAPManager::Instance()) shop->ClosePopUp();
  Hide();
}

void IAPPopUpView::OnBoughtButtonClick() {
  IAPManager* shop = IAPManager::Instance();
  // The subscription is refused here because buying it needs an option index, which only its own
  // buttons supply. A card that was never initialised has no pack data and is refused too.
  if (!shop || !m_CurrentPack || m_CurrentPack == m_VIPPack.Get() || !m_CurrentPack->GetIAPData()) return;
  shop->TryToBuyFromPopUp(*m_CurrentPack->GetIAPData());
}

}  // namespace game
