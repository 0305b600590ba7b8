/*
 * Draws the shop from values handed in by its callers and passes the player's clicks on. Buying,
 * claiming and closing go to IAPManager, and the subscription offer goes to IAPPopUpView. Pack
 * cards are filled through the Init calls, and the special title is worked out again after each
 * change to the starter or no-ads card. References are checked before use, so a screen without
 * some of its parts still works.
 */
#include "game/shop/ui/ShopView.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/UiImage.h"
#include "game/shop/IAPData.h"
#include "game/shop/IAPManager.h"
#include "game/shop/daily/DailyReward.h"
#include "game/shop/daily/DailyRewardData.h"
#include "game/shop/rewards/ShopReward.h"
#include "game/shop/ui/IAPPopUpView.h"
#include "game/shop/ui/ShopPack_Single.h"
#include "game/shop/ui/Shop_Subscription.h"

namespace game {

ENG_COMPONENT(ShopView);

void ShopView::BindFields(eng::Fields<ShopView>& f) {
  View<ShopView>::BindFields(f);
  f("m_Scrollbar", &ShopView::m_Scrollbar);
  f("m_SpecialPacksTitle", &ShopView::m_SpecialPacksTitle);
  f("m_StarterPack", &ShopView::m_StarterPack);
  f("m_NoAdsPack", &ShopView::m_NoAdsPack);
  f("m_VIPPack", &ShopView::m_VIPPack);
  f("m_RVTicketsPacks", &ShopView::m_RVTicketsPacks);
  f("m_MoneyPacks", &ShopView::m_MoneyPacks);
  f("m_DailyRewards", &ShopView::m_DailyRewards);
  f("m_DailyRewardClaimButton", &ShopView::m_DailyRewardClaimButton);
  f("m_DailyRewardClaimText", &ShopView::m_DailyRewardClaimText);
  f("m_DailyRewardTimerText", &ShopView::m_DailyRewardTimerText);
  f("m_DailyRewardNotifGo", &ShopView::m_DailyRewardNotifGo);
  f("m_DailyRewardButtonImage", &ShopView::m_DailyRewardButtonImage);
  f("m_DailyRewardButtonClaimableSprite", &ShopView::m_DailyRewardButtonClaimableSprite);
  f("m_DailyRewardButtonTimerSprite", &ShopView::m_DailyRewardButtonTimerSprite);
  f("m_TutoArrowDailyRewardButton", &ShopView::m_TutoArrowDailyRewardButton);
  f("m_Offset", &ShopView::m_Offset);
  f("m_Motif", &ShopView::m_Motif);
  f("m_CloseButton", &ShopView::m_CloseButton);
}

void ShopView::OnCreate() {
  View<ShopView>::OnCreate();
  m_CurrentOffset = glm::vec2(0);
  // The arrow starts hidden and appears when EnableTutoArrowDailyRewardButton(true) is called.
  EnableTutoArrowDailyRewardButton(false);
  if (eng::ui::Button* close = m_CloseButton.Get()) close->OnClick().Connect(*this, [this] { OnCloseButton(); });
  if (eng::ui::Button* claim = m_DailyRewardClaimButton.Get()) claim->OnClick().Connect(*this, [this] { OnClaimDailyReward(); });
}

void ShopView::OnTick() {
  // The motif stands still while the view is hidden and goes on from the same offset when it is
  // shown again.
  if (!IsVisible()) return;
  // A fixed step per frame; wrapped, which looks the same on a repeating picture and never grows.
  m_CurrentOffset += m_Offset;
  // Keeps the fractional part of each axis: 0.95 plus a step of 0.1 gives 1.05 and wraps to 0.05.
  // Floor rounds down, so a negative step works too: -0.25 becomes 0.75.
  m_CurrentOffset -= glm::floor(m_CurrentOffset);
  if (eng::ui::UiImage* motif = m_Motif.Get()) motif->OwnMaterial().SetMainTextureOffset(m_CurrentOffset);
}

void ShopView::InitStarterPack(const IAPData& _Data, const std::string& _Price, const std::string& _Promo) {
  if (ShopPack_Single* card = m_StarterPack.Get()) {
    // The card must be switched on before RefreshSpecialTitle runs, because the title reads the
    // card's active flag.
    card->GetObject().SetActive(true);
    card->Init(_Data, _Price, _Promo);
  }
  RefreshSpecialTitle();
}

void ShopView::InitNoAdsPack(const IAPData& _Data, const std::string& _Price, const std::string& _Promo) {
  if (ShopPack_Single* card = m_NoAdsPack.Get()) {
    card->GetObject().SetActive(true);
    card->Init(_Data, _Price, _Promo);
  }
  RefreshSpecialTitle();
}

void ShopView::InitSlot(const std::vector<eng::Ref<ShopPack_Single>>& _Slots, const char* _What, const IAPData& _Data,
                        const std::string& _Price, int _Index, const std::string& _Promo) {
  // With three slots, indexes 0 to 2 are accepted; 3 or -1 logs a warning and leaves the cards as
  // they were.
  if (_Index < 0 || _Index >= static_cast<int>(_Slots.size())) {
    eng::Log::Warning(std::string(_What) + " pack nb " + std::to_string(_Index) + " is above the number of spot available");
    return;
  }
  // An empty slot is skipped without a warning. Unlike the starter and no-ads cards, a slot's card
  // is filled but not switched on here.
  if (ShopPack_Single* card = _Slots[static_cast<std::size_t>(_Index)].Get()) card->Init(_Data, _Price, _Promo);
}

void ShopView::InitMoneyPack(const IAPData& _Data, const std::string& _Price, int _Index, const std::string& _Promo) {
  InitSlot(m_MoneyPacks, "Money", _Data, _Price, _Index, _Promo);
}

void ShopView::InitTicketsPack(const IAPData& _Data, const std::string& _Price, int _Index, const std::string& _Promo) {
  InitSlot(m_RVTicketsPacks, "Ticket", _Data, _Price, _Index, _Promo);
}

// Shows the title while at least one of the two special cards is active; an empty reference counts
// as not shown. Call it after changing either card's active flag, or the title keeps its earlier
// state.
void ShopView::RefreshSpecialTitle() {
  const auto shown = [](const eng::Ref<ShopPack_Single>& _Card) {
    const ShopPack_Single* card = _Card.Get();
    return card && card->GetObject().ActiveSelf();
  };
  if (eng::Object* title = m_SpecialPacksTitle.Get()) title->SetActive(shown(m_StarterPack) || shown(m_NoAdsPack));
}

void ShopView::DisableStarterPack() {
  if (ShopPack_Single* card = m_StarterPack.Get()) card->GetObject().SetActive(false);
  RefreshSpecialTitle();
}

void ShopView::DisableNoAdsPack() {
  if (ShopPack_Single* card = m_NoAdsPack.Get()) card->GetObject().SetActive(false);
  RefreshSpecialTitle();
}

// The title does not depend on the subscription entry, so it needs no refresh here.
void ShopView::DisableVIPPack() {
  if (Shop_Subscription* vip = m_VIPPack.Get()) vip->GetObject().SetActive(false);
}

// Passes one enabled state to the subscription entry and to each pack card. The daily-reward strip
// and the close button keep their own state.
void ShopView::SetShopActive(bool _Active) {
  if (Shop_Subscription* vip = m_VIPPack.Get()) vip->ChangeShopPackUIEnableState(_Active);
  const auto apply = [_Active](ShopPack_Single* _Card) {
    if (!_Card) return;
    if (_Active) _Card->EnablePackShopUI();
    else _Card->DisableShopPackUI();
  };
  apply(m_StarterPack.Get());
  apply(m_NoAdsPack.Get());
  for (auto& card : m_MoneyPacks) apply(card.Get());
  for (auto& card : m_RVTicketsPacks) apply(card.Get());
}

// Has the special, money and ticket cards redraw their rewards; the subscription entry is not
// included.
void ShopView::RefreshRewards() {
  if (ShopPack_Single* card = m_StarterPack.Get()) card->RefreshRewards();
  if (ShopPack_Single* card = m_NoAdsPack.Get()) card->RefreshRewards();
  for (auto& card : m_MoneyPacks)
    if (card) card->RefreshRewards();
  for (auto& card : m_RVTicketsPacks)
    if (card) card->RefreshRewards();
}

void ShopView::ClickOnButton(const IAPData& _Data) {
  if (IAPManager* shop = IAPManager::Instance()) shop->TryToBuy(_Data);
}

void ShopView::OnVIPPackClick() {
  if (IAPPopUpView* popUp = IAPPopUpView::Instance()) popUp->DisplayVIPPopUp();
}

// Closing goes through the manager when there is one, and the view hides itself only as a
// fallback.
void ShopView::OnCloseButton() {
  if (IAPManager* shop = IAPManager::Instance()) shop->CloseShop();
  else Hide();
}

void ShopView::OnClaimDailyReward() {
  if (IAPManager* shop = IAPManager::Instance()) shop->OnClaimDailyReward();
}

void ShopView::InitDailyRewards(const DailyRewardData& _Data) {
  // Stops at the shorter list: seven rewards and five cells fill five cells. An empty reward or
  // cell is passed over, and the cell keeps what it showed.
  for (std::size_t i = 0; i < _Data.m_Rewards.size() && i < m_DailyRewards.size(); ++i)
    if (DailyReward* cell = m_DailyRewards[i].Get(); cell && _Data.m_Rewards[i])
      cell->SetReward(_Data.m_Rewards[i]->m_Icon, _Data.m_Rewards[i]->GetFormatedValue());
}

// Switches the whole strip between claimable and waiting. Example with five cells and _Index 2:
// cells 0 and 1 are TAKEN, 3 and 4 are NEXT, and cell 2 is CLAIMABLE, or WAITING with _Progression
// while the reward cannot be claimed yet.
void ShopView::RefreshDailyReward(bool _IsClaimable, int _Index, const std::string& _RemainingTime, float _Progression) {
  if (eng::ui::Button* claim = m_DailyRewardClaimButton.Get()) claim->SetInteractable(_IsClaimable);
  if (eng::ui::UiImage* image = m_DailyRewardButtonImage.Get()) {
    const std::string& sprite = _IsClaimable ? m_DailyRewardButtonClaimableSprite : m_DailyRewardButtonTimerSprite;
    // With no sprite name set for this state, the button keeps its current picture.
    if (!sprite.empty()) image->SetSprite(sprite);
  }
  if (eng::ui::Label* text = m_DailyRewardClaimText.Get()) text->GetObject().SetActive(_IsClaimable);
  if (eng::ui::Label* timer = m_DailyRewardTimerText.Get()) {
    // The countdown and the claim text are opposites, so one of them is switched on at a time.
    timer->GetObject().SetActive(!_IsClaimable);
    // An empty time leaves the last text in place, so callers with nothing new to show can pass an
    // empty string.
    if (!_RemainingTime.empty()) timer->SetText(_RemainingTime);
  }
  if (eng::Object* badge = m_DailyRewardNotifGo.Get()) badge->SetActive(_IsClaimable);
  for (int i = 0; i < static_cast<int>(m_DailyRewards.size()); ++i) {
    DailyReward* cell = m_DailyRewards[static_cast<std::size_t>(i)].Get();
    if (!cell) continue;
    if (i < _Index) cell->SetState(DailyRewardState::TAKEN);
    else if (i > _Index) cell->SetState(DailyRewardState::NEXT);
    else if (_IsClaimable) cell->SetState(DailyRewardState::CLAIMABLE);
    else cell->SetState(DailyRewardState::WAITING, _Progression);
  }
}

void ShopView::EnableTutoArrowDailyRewardButton(bool _Enable) {
  if (eng::Object* arrow = m_TutoArrowDailyRewardButton.Get()) arrow->SetActive(_Enable);
}

void ShopView::SetScrollbarValue(float _Value) {
  if (eng::ui::ScrollBar* bar = m_Scrollbar.Get()) bar->SetValue(_Value);
}

}  // namespace game
