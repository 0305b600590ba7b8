/*
 * Ties a purchase pickup to its button and the shop. OnBegin fills the button, then RefreshButton
 * stores the shop's state in m_IsIAPAvailable, which OnButton tests before it asks for a purchase.
 * OnButton leaves the pickup in place; OnPackBought destroys it once the id matches.
 */
#include "game/bonus/IAPBonus.h"

#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/ui/Fader.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/Button.h"
#include "game/framework/feedback/effects/ButtonUI.h"
#include "game/framework/feedback/effects/Pulse.h"
#include "game/ads/IShop.h"
#include "game/bonus/IAPBonusData.h"
#include "game/bonus/IAPButtonUI.h"

namespace game {

ENG_COMPONENT(IAPBonus);

void IAPBonus::BindFields(eng::Fields<IAPBonus>& f) { Bonus::BindFields(f); }

const IAPBonusData* IAPBonus::GetIAPData() const { return dynamic_cast<const IAPBonusData*>(m_Data); }

void IAPBonus::OnBegin() {
  Bonus::OnBegin();
  const IAPBonusData* data = GetIAPData();
  IShop* shop = IShop::Find();
  // Another class of button, or data of another kind, is left unfilled. Without a shop the price
  // is an empty text.
  if (auto* button = dynamic_cast<IAPButtonUI*>(m_Button.Get()); button && data)
    button->InitButton(data->m_Icon, data->m_BonusTitle, data->m_BonusDescription, data->m_TitleFontSize,
                       shop ? shop->GetBundlePrice(data->m_IAPData) : std::string());
  RefreshButton();
}

// The flag is a snapshot: a shop that initialises later changes nothing until this runs again.
void IAPBonus::RefreshButton() {
  const IShop* shop = IShop::Find();
  m_IsIAPAvailable = shop && shop->IsInitialized();
  if (auto* button = dynamic_cast<IAPButtonUI*>(m_Button.Get())) button->SetIAPLayout(m_IsIAPAvailable);
}

void IAPBonus::OnButton() {
  const IAPBonusData* data = GetIAPData();
  IShop* shop = IShop::Find();
  if (m_IsIAPAvailable && data && shop) shop->TryToBuy(data->m_IAPData);
}

void IAPBonus::OnPackBought(const std::string& _PackId) {
  if (const IAPBonusData* data = GetIAPData(); data && data->m_IAPData == _PackId) GetWorld().Destroy(GetObject());
}

}  // namespace game
