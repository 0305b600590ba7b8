/*
 * Fills a purchase button and switches its look. InitButton writes the texts and the price, while
 * SetIAPLayout handles what depends on the shop, so the layout can change again without the texts
 * being rewritten.
 */
#include "game/bonus/IAPButtonUI.h"

#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/missions/ui/ShowRef.h"

namespace game {

ENG_COMPONENT(IAPButtonUI);

void IAPButtonUI::BindFields(eng::Fields<IAPButtonUI>& f) {
  ButtonUI::BindFields(f);
  f("m_ButtonImage", &IAPButtonUI::m_ButtonImage);
  f("m_BonusPrice", &IAPButtonUI::m_BonusPrice);
  f("m_NormalSprite", &IAPButtonUI::m_NormalSprite);
  f("m_LoadingSprite", &IAPButtonUI::m_LoadingSprite);
  f("m_NormalContainer", &IAPButtonUI::m_NormalContainer);
}

void IAPButtonUI::InitButton(const std::string& _Icon, const std::string& _Title, const std::string& _Desc, float _FontSize,
                             const std::string& _Price) {
  // The base call must be qualified: this class's five-argument InitButton hides the base one by
  // name.
  ButtonUI::InitButton(_Icon, _Title, _Desc, _FontSize);
  if (eng::ui::Label* price = m_BonusPrice.Get()) price->SetText(_Price);
}

// One flag drives the pressable state, sprite and container, so they agree after each call.
void IAPButtonUI::SetIAPLayout(bool _IsShopInitialized) {
  if (eng::ui::Button* button = m_Button.Get()) button->SetInteractable(_IsShopInitialized);
  if (eng::ui::UiImage* image = m_ButtonImage.Get()) image->SetSprite(_IsShopInitialized ? m_NormalSprite : m_LoadingSprite);
  ShowRef(m_NormalContainer, _IsShopInitialized);
}

}  // namespace game
