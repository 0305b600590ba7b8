/*
 * Leads the player to the daily reward in the shop. Begin ends at once if the reward cannot be
 * claimed; otherwise it sets the arrows from the shop's current state and subscribes to its
 * opening and claiming. Opening or closing the shop moves the arrow, and a claim calls End, which
 * switches both arrows off.
 */
#include "game/missions/kinds/GoalStep_GetFreeReward.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/ads/IShopFreeReward.h"
#include "game/missions/ui/GoalView.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_COMPONENT(GoalStep_GetFreeReward);

void GoalStep_GetFreeReward::BindFields(eng::Fields<GoalStep_GetFreeReward>& f) {
  GoalStep::BindFields(f);
  f("m_Wording", &GoalStep_GetFreeReward::m_Wording);
}

// The two arrows are opposites: one call turns one on and the other off, so they never point at
// both places.
void GoalStep_GetFreeReward::ShowArrows(IShopFreeReward& _Shop, bool _ShopOpened) {
  if (ProgressionView* bar = ProgressionView::Instance()) bar->EnableShopArrow(!_ShopOpened);
  _Shop.EnableDailyRewardArrow(_ShopOpened);
}

void GoalStep_GetFreeReward::Begin() {
  GoalStep::Begin();
  GoalView* panel = Panel();
  if (panel) panel->ChangeRessourcesNeededContainerEnableState(false);
  DrawWording(m_Wording, {}, "");
  if (panel) panel->Show();
  SaveManager* save = SaveManager::Instance();
  IShopFreeReward* shop = IShopFreeReward::Find();
  // The order matters: the null tests come before the calls that use the save manager and the
  // shop.
  if (!save || !save->IsTutoDone() || !shop || !shop->IsShopInitialized() || !shop->CanClaimDailyReward()) {
    EndLogic();
    return;
  }
  // The interface is held as a component so that a Ref can track it. Each later use casts back and
  // tests for null.
  m_Shop.Reset(dynamic_cast<eng::Component*>(shop));
  ShowArrows(*shop, shop->IsShopViewVisible());
  m_OpenedConnection = shop->onShopOpened.Connect(*this, [this](bool _Opened) {
    IShopFreeReward* s = dynamic_cast<IShopFreeReward*>(m_Shop.Get());
    if (!s || !IsStarted()) return;
    ShowArrows(*s, _Opened);
    if (_Opened) s->ScrollToTop();
  });
  m_ClaimedConnection = shop->onDailyRewardClaimed.Connect(*this, [this] {
    if (IsStarted()) End();
  });
}

void GoalStep_GetFreeReward::End() {
  m_OpenedConnection.Disconnect();
  m_ClaimedConnection.Disconnect();
  if (ProgressionView* bar = ProgressionView::Instance()) bar->EnableShopArrow(false);
  if (auto* shop = dynamic_cast<IShopFreeReward*>(m_Shop.Get())) shop->EnableDailyRewardArrow(false);
  // Released last, because the line above still needs the shop to clear its arrow.
  m_Shop.Reset();
  EndLogic();
}

}  // namespace game
