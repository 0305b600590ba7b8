#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/framework/View.h"
#include "game/world/spaceship/ISpaceshipChoices.h"

namespace eng::ui {
class Button;
class Label;
}

namespace game {

class IAPData;
class ShopPack;
class ShopPack_Single;
class ShopPack_Subscription;

// The purchase pop-up: one card at a time, the no-ads pack, the starter pack or the subscription.
// Its buy button buys the one-off packs; the subscription card buys through its option buttons.
// The new spaceship offers the subscription through it.
class IAPPopUpView : public View<IAPPopUpView>, public IVipOffer {
 public:
  eng::Ref<ShopPack_Single> m_NoAdPack;
  eng::Ref<ShopPack_Single> m_StarterPack;
  eng::Ref<ShopPack_Subscription> m_VIPPack;
  eng::Ref<eng::ui::Button> m_BuyButton;
  eng::Ref<eng::ui::Button> m_CloseButton;
  // The buy button's price: the one of the card shown.
  eng::Ref<eng::ui::Label> m_BuyPriceText;

  static void BindFields(eng::Fields<IAPPopUpView>& f);

  void DisplayNoAdsPopUp();
  void DisplayStarterPackPopUp();
  // Not for a subscriber, who has it already.
  void DisplayVIPPopUp() override;
  void InitNoAdPack(const IAPData& _Data, const std::string& _Price, const std::string& _Promo);
  void InitStarterPack(const IAPData& _Data, const std::string& _Price, const std::string& _Promo);
  void InitVIPPack(const IAPData& _Data, const std::vector<std::string>& _Price);
  void ChangeVIPButtonEnableState(bool _Enable);
  void RefreshRewards();
  void ClosePopUp();
  void OnBoughtButtonClick();
  const ShopPack* GetCurrentPack() const { return m_CurrentPack; }

 protected:
  void OnCreate() override;

 private:
  void Display(ShopPack* _Card);
  ShopPack* m_CurrentPack = nullptr;
};

}  // namespace game
