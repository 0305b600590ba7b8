/*
 * Adds a price, an icon and a promotion to the base card. Init decides once whether there is a
 * promotion to show and keeps that in m_PromoShown; enabling and disabling the card then show or
 * hide these parts without changing the decision.
 */
#include "game/shop/ui/ShopPack_Single.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/shop/IAPData_Single.h"

namespace game {

ENG_COMPONENT(ShopPack_Single);

void ShopPack_Single::Init(const IAPData& _IAPData, const std::string& _Price, const std::string& _PromoPrice) {
  ShopPack::Init(_IAPData, _Price, _PromoPrice);
  m_Price = _Price;
  if (eng::ui::Label* price = m_PriceText.Get()) price->SetText(_Price);
  const auto* single = dynamic_cast<const IAPData_Single*>(&_IAPData);
  if (eng::ui::UiImage* icon = m_PackIcon.Get(); icon && single && !single->m_PackUI.empty()) icon->SetSprite(single->m_PackUI);
  // Needs both the pack's flag and a price text. With the flag, a text and m_Percent at 30, the
  // badge reads "30%"; without the text, nothing of the promotion shows.
  m_PromoShown = _IAPData.m_HasPromo && !_PromoPrice.empty();
  if (m_PromoShown) {
    if (eng::ui::Label* promo = m_PromoPrice.Get()) promo->SetText(_PromoPrice);
    if (eng::ui::Label* percent = m_ReductionPercent.Get()) percent->SetText(std::to_string(_IAPData.m_Percent) + "%");
  }
  ShowPromo(m_PromoShown);
}

void ShopPack_Single::ShowPromo(bool _Shown) {
  if (eng::ui::Label* promo = m_PromoPrice.Get()) promo->GetObject().SetActive(_Shown);
  if (eng::Object* badge = m_ReductionMacaron.Get()) badge->SetActive(_Shown);
}

void ShopPack_Single::EnablePackShopUI() {
  ShopPack::EnablePackShopUI();
  if (eng::ui::Label* price = m_PriceText.Get()) price->GetObject().SetActive(true);
  // The pack's flag is read again, so a promotion switched off since Init does not return.
  ShowPromo(m_PromoShown && m_IAPData && m_IAPData->m_HasPromo);
}

void ShopPack_Single::DisableShopPackUI() {
  ShopPack::DisableShopPackUI();
  if (eng::ui::Label* price = m_PriceText.Get()) price->GetObject().SetActive(false);
  ShowPromo(false);
}

}  // namespace game
