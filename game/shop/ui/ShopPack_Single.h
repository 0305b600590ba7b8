/*
 * Declares a card with a single price and an optional promotion; it overrides filling, enabling
 * and disabling so that these parts follow the card's state.
 */
#pragma once
#include "game/shop/ui/ShopPack.h"

namespace game {

// The card of a one-off pack: its price, its icon, and the crossed-out price and discount badge
// of a promotion.
class ShopPack_Single : public ShopPack {
 public:
  eng::Ref<eng::ui::Label> m_PriceText;
  eng::Ref<eng::ui::UiImage> m_PackIcon;
  eng::Ref<eng::ui::Label> m_PromoPrice;
  eng::Ref<eng::ui::Label> m_ReductionPercent;
  eng::Ref<eng::Object> m_ReductionMacaron;

  // A template, so that a subclass can bind these fields through its own Fields type.
  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    ShopPack::BindFields(f);
    f("m_PriceText", &ShopPack_Single::m_PriceText);
    f("m_PackIcon", &ShopPack_Single::m_PackIcon);
    f("m_PromoPrice", &ShopPack_Single::m_PromoPrice);
    f("m_ReductionPercent", &ShopPack_Single::m_ReductionPercent);
    f("m_ReductionMacaron", &ShopPack_Single::m_ReductionMacaron);
  }

  void Init(const IAPData& _IAPData, const std::string& _Price = "", const std::string& _PromoPrice = "") override;
  void EnablePackShopUI() override;
  void DisableShopPackUI() override;
  bool IsPromoShown() const { return m_PromoShown; }
  const std::string& GetPrice() const { return m_Price; }

 private:
  void ShowPromo(bool _Shown);
  // Written by Init alone, so it stays true while a disabled card hides its promotion.
  bool m_PromoShown = false;
  // Kept besides the label so that the pop-up can repeat it on its buy button; empty until Init.
  std::string m_Price;
};

}  // namespace game
