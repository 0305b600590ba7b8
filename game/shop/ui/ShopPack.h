#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/shop/ui/ShopRewardSpot.h"

namespace eng {
template <class C>
class Fields;
}  // namespace eng

namespace game {

class IAPData;

// A pack's card in the shop or the pop-up: title, description, buy button and the reward slots
// its pack fills by key. While the shop is not ready the card shows its loading mark.
class ShopPack : public eng::Component {
 public:
  eng::Ref<eng::ui::Label> m_TitleText;
  eng::Ref<eng::ui::Label> m_DescText;
  eng::Ref<eng::ui::Button> m_Button;
  std::vector<eng::Ref<ShopRewardSpot>> m_ShopRewardSpotsList;
  eng::Ref<eng::ui::UiImage> m_PriceBackgroundImg;
  std::string m_EnabledPrice;
  std::string m_DisabledPrice;
  eng::Ref<eng::Object> m_Loading;
  eng::Ref<eng::Object> m_DisableImg;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    f("m_TitleText", &ShopPack::m_TitleText);
    f("m_DescText", &ShopPack::m_DescText);
    f("m_Button", &ShopPack::m_Button);
    f("m_ShopRewardSpotsList", &ShopPack::m_ShopRewardSpotsList);
    f("m_PriceBackgroundImg", &ShopPack::m_PriceBackgroundImg);
    f("m_EnabledPrice", &ShopPack::m_EnabledPrice);
    f("m_DisabledPrice", &ShopPack::m_DisabledPrice);
    f("m_Loading", &ShopPack::m_Loading);
    f("m_DisableImg", &ShopPack::m_DisableImg);
  }

  virtual void EnablePackShopUI();
  virtual void DisableShopPackUI();
  virtual void Init(const IAPData& _IAPData, const std::string& _Price = "", const std::string& _PromoPrice = "");
  virtual void RefreshRewards();
  virtual void OnPackClicked();
  const IAPData* GetIAPData() const { return m_IAPData; }
  bool IsInitialized() const { return m_Initialized; }
  ShopRewardSpot* GetSpot(const std::string& _Key) const;

  // Every backslash-n pair of a text becomes a line break.
  static std::string ApplyLineBreaks(const std::string& _Text);

 protected:
  void OnCreate() override;

  bool m_Initialized = false;
  const IAPData* m_IAPData = nullptr;

 private:
  std::map<std::string, ShopRewardSpot*> m_ShopRewardSpotsDic;
};

}  // namespace game
