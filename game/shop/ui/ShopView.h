/*
 * Holds the shop screen's widget references, which BindFields names for the data, and the calls
 * that fill and refresh them. A caller sets packs up with the Init calls, takes offers away with
 * the Disable calls, and locks or unlocks the cards with SetShopActive. The scroll offset is the
 * only state the view itself keeps between frames.
 */
#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "game/framework/View.h"

namespace eng {
class Object;
namespace ui {
class Button;
class Label;
class ScrollBar;
class UiImage;
}  // namespace ui
}  // namespace eng

namespace game {

class DailyReward;
class DailyRewardData;
class IAPData;
class ShopPack_Single;
class Shop_Subscription;

// The shop screen: the special packs (starter, no-ads), the subscription entry, the ticket and
// money slots, the daily-reward strip and a scrolling background motif. What is offered, priced
// and bought is the shop manager's; the view only draws it.
class ShopView : public View<ShopView> {
 public:
  eng::Ref<eng::ui::ScrollBar> m_Scrollbar;
  // Follows the starter and no-ads cards: shown while either of them is active.
  eng::Ref<eng::Object> m_SpecialPacksTitle;
  eng::Ref<ShopPack_Single> m_StarterPack;
  eng::Ref<ShopPack_Single> m_NoAdsPack;
  eng::Ref<Shop_Subscription> m_VIPPack;
  // Addressed by position: the _Index given to InitTicketsPack selects the element. m_MoneyPacks
  // works the same way with InitMoneyPack.
  std::vector<eng::Ref<ShopPack_Single>> m_RVTicketsPacks;
  std::vector<eng::Ref<ShopPack_Single>> m_MoneyPacks;
  // In claim order: cells before the current index are drawn as taken and those after it as next.
  std::vector<eng::Ref<DailyReward>> m_DailyRewards;
  eng::Ref<eng::ui::Button> m_DailyRewardClaimButton;
  eng::Ref<eng::ui::Label> m_DailyRewardClaimText;
  eng::Ref<eng::ui::Label> m_DailyRewardTimerText;
  eng::Ref<eng::Object> m_DailyRewardNotifGo;
  eng::Ref<eng::ui::UiImage> m_DailyRewardButtonImage;
  // May be left empty, as may the timer sprite; the button then keeps its picture when that state
  // begins.
  std::string m_DailyRewardButtonClaimableSprite;
  std::string m_DailyRewardButtonTimerSprite;
  eng::Ref<eng::Object> m_TutoArrowDailyRewardButton;
  // Added to the motif's offset on each visible tick, where 1 is one whole picture: 0.01 comes
  // round again after 100 ticks.
  glm::vec2 m_Offset{0};
  eng::Ref<eng::ui::UiImage> m_Motif;
  eng::Ref<eng::ui::Button> m_CloseButton;

  static void BindFields(eng::Fields<ShopView>& f);

  void InitStarterPack(const IAPData& _Data, const std::string& _Price, const std::string& _Promo);
  void InitNoAdsPack(const IAPData& _Data, const std::string& _Price, const std::string& _Promo);
  void InitMoneyPack(const IAPData& _Data, const std::string& _Price, int _Index, const std::string& _Promo = "");
  void InitTicketsPack(const IAPData& _Data, const std::string& _Price, int _Index, const std::string& _Promo);
  void DisableStarterPack();
  void DisableNoAdsPack();
  void DisableVIPPack();
  void SetShopActive(bool _Active);
  void RefreshRewards();
  void ClickOnButton(const IAPData& _Data);
  void OnVIPPackClick();
  void OnCloseButton();
  void OnClaimDailyReward();
  void InitDailyRewards(const DailyRewardData& _Data);
  // _Progression matters only for the cell at _Index while the reward is not claimable.
  void RefreshDailyReward(bool _IsClaimable, int _Index, const std::string& _RemainingTime, float _Progression = 0);
  void EnableTutoArrowDailyRewardButton(bool _Enable);
  void SetScrollbarValue(float _Value);
  glm::vec2 GetMotifOffset() const { return m_CurrentOffset; }

 protected:
  void OnCreate() override;
  void OnTick() override;

 private:
  // _What is used only to name the kind of pack in the warning about a bad index.
  void InitSlot(const std::vector<eng::Ref<ShopPack_Single>>& _Slots, const char* _What, const IAPData& _Data,
                const std::string& _Price, int _Index, const std::string& _Promo);
  void RefreshSpecialTitle();

  glm::vec2 m_CurrentOffset{0};
};

}  // namespace game
