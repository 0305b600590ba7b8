/*
 * Draws a pack's card and passes its click to the shop. Init stores the pack, sets the texts and
 * calls RefreshRewards, which matches rewards to slots by m_UIKey and can run again when the
 * rewards change. OnCreate may come before or after Init, and m_Initialized tells it which. The
 * card holds a pointer to the pack, not a copy, so the pack must outlive the card's use of it.
 */
#include "game/shop/ui/ShopPack.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/shop/IAPData.h"
#include "game/shop/IAPManager.h"
#include "game/shop/rewards/ShopReward.h"
#include "game/shop/ui/ShopRewardSpot.h"

namespace game {

void ShopPack::OnCreate() {
  if (eng::ui::Button* button = m_Button.Get()) button->OnClick().Connect(*this, [this] { OnPackClicked(); });
  // A card on a hidden screen is created when the screen first shows, maybe after its pack was
  // set: it shows that pack's rewards, or none until one is set.
  if (m_Initialized) {
    RefreshRewards();
    return;
  }
  for (const eng::Ref<ShopRewardSpot>& ref : m_ShopRewardSpotsList)
    if (ShopRewardSpot* spot = ref.Get()) spot->SetActive(false);
}

std::string ShopPack::ApplyLineBreaks(const std::string& _Text) {
  std::string out;
  out.reserve(_Text.size());
  for (std::size_t i = 0; i < _Text.size(); ++i) {
    // For the four characters A, backslash, n, B the result has three: A, a line break, B. The
    // length test keeps a backslash at the very end as it is.
    if (_Text[i] == '\\' && i + 1 < _Text.size() && _Text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += _Text[i];
    }
  }
  return out;
}

// The base ignores both prices; they are parameters so that a subclass with price labels can use
// them.
void ShopPack::Init(const IAPData& _IAPData, const std::string&, const std::string&) {
  m_IAPData = &_IAPData;
  m_Initialized = true;
  if (eng::ui::Label* title = m_TitleText.Get()) title->SetText(_IAPData.m_Title);
  if (eng::ui::Label* desc = m_DescText.Get()) desc->SetText(ApplyLineBreaks(_IAPData.m_Description));
  RefreshRewards();
}

ShopRewardSpot* ShopPack::GetSpot(const std::string& _Key) const {
  auto it = m_ShopRewardSpotsDic.find(_Key);
  return it == m_ShopRewardSpotsDic.end() ? nullptr : it->second;
}

void ShopPack::RefreshRewards() {
  if (!m_Initialized || !m_IAPData) return;
  m_ShopRewardSpotsDic.clear();
  for (const eng::Ref<ShopRewardSpot>& ref : m_ShopRewardSpotsList)
    if (ShopRewardSpot* spot = ref.Get()) {
      // Each slot starts hidden, so a reward that can no longer be given disappears on the next
      // refresh.
      spot->SetActive(false);
      // If two slots share a key, the later one in the list takes the reward and the earlier one
      // stays hidden.
      m_ShopRewardSpotsDic[spot->m_UIKey] = spot;
    }
  for (const ShopReward* reward : m_IAPData->m_Rewards) {
    // An empty key means the reward has no slot on the card and is passed over silently; a key
    // that matches no slot is logged as an error below.
    if (!reward || !reward->CanBeGiven() || reward->m_UIKey.empty()) continue;
    ShopRewardSpot* spot = GetSpot(reward->m_UIKey);
    if (!spot) {
      eng::Log::Error("Key " + reward->m_UIKey + " not found");
      continue;
    }
    const std::string value = reward->GetFormatedValue();
    // A reward with nothing to show (an endless upgrade "to max") keeps its slot hidden.
    if (value.empty()) continue;
    spot->SetActive(true);
    spot->SetImage(reward->m_Icon);
    spot->SetAmount(value);
    if (reward->m_ChangePos) spot->SetIconPos(reward->m_IconPos);
    if (reward->m_ChangeSize) spot->SetIconSize(reward->m_IconSize);
  }
}

void ShopPack::EnablePackShopUI() {
  if (eng::ui::Button* button = m_Button.Get()) button->SetInteractable(true);
  // An empty sprite name leaves the background as it is.
  if (eng::ui::UiImage* background = m_PriceBackgroundImg.Get(); background && !m_EnabledPrice.empty()) background->SetSprite(m_EnabledPrice);
  if (eng::Object* loading = m_Loading.Get()) loading->SetActive(false);
  if (eng::Object* overlay = m_DisableImg.Get()) overlay->SetActive(false);
}

void ShopPack::DisableShopPackUI() {
  if (eng::ui::Button* button = m_Button.Get()) button->SetInteractable(false);
  if (eng::ui::UiImage* background = m_PriceBackgroundImg.Get(); background && !m_DisabledPrice.empty()) background->SetSprite(m_DisabledPrice);
  if (eng::Object* loading = m_Loading.Get()) loading->SetActive(true);
  if (eng::Object* overlay = m_DisableImg.Get()) overlay->SetActive(true);
}

void ShopPack::OnPackClicked() {
  if (IAPManager* shop = IAPManager::Instance(); shop && m_IAPData) shop->TryToBuy(*m_IAPData);
}

}  // namespace game
