/*
 * Guides the player through a sale by moving a filter from the desk button to the sell-everything
 * button. StartTeaching blocks the player, places the first filter and starts WaitForDeskView,
 * which places the second once the desk view has been visible for c_Delay. m_IsOnDeskView records
 * that switch, and m_IsTeaching records that the filter and the block are held. StopTeaching
 * releases both, called by the base on End or by OnStillShort when nothing sellable is left.
 */
#include "game/missions/kinds/GoalStep_SellResources_GoalFilter.h"

#include "game/economy/currency/CurrencyData.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "game/economy/desk/DeskView.h"
#include "game/missions/ui/GoalFilterView.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"

namespace game {

ENG_COMPONENT(GoalStep_SellResources_GoalFilter);

void GoalStep_SellResources_GoalFilter::BindFields(eng::Fields<GoalStep_SellResources_GoalFilter>& f) {
  BindSellFields(f);
  using S = GoalStep_SellResources_GoalFilter;
  f("m_DeskButtonFilteredSize", &S::m_DeskButtonFilteredSize);
  f("m_TutoArrowPosDeskButton", &S::m_TutoArrowPosDeskButton);
  f("m_TutoArrowRotaDeskButton", &S::m_TutoArrowRotaDeskButton);
  f("m_TutoArrowSizeDeskButton", &S::m_TutoArrowSizeDeskButton);
  f("m_SellButtonFilteredSize", &S::m_SellButtonFilteredSize);
  f("m_TutoArrowPosSellButton", &S::m_TutoArrowPosSellButton);
  f("m_TutoArrowRotaSellButton", &S::m_TutoArrowRotaSellButton);
  f("m_TutoArrowSizeSellButton", &S::m_TutoArrowSizeSellButton);
}

namespace {
void PlaceFilter(const eng::ui::Button* _Button, glm::vec2 _Size, glm::vec2 _ArrowPos, float _ArrowRota, glm::vec2 _ArrowSize) {
  GoalFilterView* filter = GoalFilterView::Instance();
  // Without a button there is nothing to leave open, so the filter is not shown or moved.
  if (!filter || !_Button) return;
  filter->FilterButton(*_Button, _Size);
  filter->SetTutoArrowPosRotaAndSize(_ArrowPos.x, _ArrowPos.y, _ArrowRota, _ArrowSize.x, _ArrowSize.y);
  filter->Show();
}
}  // namespace

void GoalStep_SellResources_GoalFilter::StartTeaching() {
  m_Delay = c_Delay;
  m_IsOnDeskView = false;
  m_IsTeaching = true;
  // StopTeaching undoes this block, so each path out of the lesson has to go through it.
  if (Player* player = Player::Instance()) player->SetBlocked(true, false);
  const ProgressionView* bar = ProgressionView::Instance();
  PlaceFilter(bar ? bar->m_DeskButton.Get() : nullptr, m_DeskButtonFilteredSize, m_TutoArrowPosDeskButton,
              m_TutoArrowRotaDeskButton, m_TutoArrowSizeDeskButton);
  StopRoutine(m_Routine);
  m_Routine = StartRoutine(WaitForDeskView(this));
}

// The desk view fades in: the filter moves once it has been up for a moment, so the hole lands on
// the button where it finally stands.
eng::Routine GoalStep_SellResources_GoalFilter::WaitForDeskView(GoalStep_SellResources_GoalFilter* _Self) {
  while (!_Self->m_IsOnDeskView) {
    const DeskView* desk = DeskView::Instance();
    if (desk && desk->IsVisible() && _Self->IsStarted()) {
      // Only frames with the view visible count: at 0.04 s a frame, 0.1 falls to 0.06, 0.02 and
      // then -0.02, so the filter moves on the third such frame.
      _Self->m_Delay -= _Self->GetTime().Delta();
      if (_Self->m_Delay <= 0) {
        _Self->m_IsOnDeskView = true;
        PlaceFilter(desk->m_ShopSellEverythingButton.Get(), _Self->m_SellButtonFilteredSize, _Self->m_TutoArrowPosSellButton,
                    _Self->m_TutoArrowRotaSellButton, _Self->m_TutoArrowSizeSellButton);
        co_return;
      }
    }
    co_await eng::NextFrame{};
  }
}

void GoalStep_SellResources_GoalFilter::OnStillShort() {
  // Changes to the stack before the filter has reached the sell button don't end the lesson.
  if (!m_IsOnDeskView || !m_IsTeaching) return;
  const Player* player = Player::Instance();
  const PlayerStack* stack = player ? player->m_Stack.Get() : nullptr;
  if (!stack) return;
  const auto& kinds = stack->GetCurrencyTypes();
  // The index i serves both the kind list and the count. One sellable bag kind with 2 pieces keeps
  // the lesson going; 4 pieces of a kind that can't be sold do not.
  for (std::size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i] && kinds[i]->m_CanBeSold && kinds[i]->m_IsInBag && stack->GetCurrencyCount(static_cast<int>(i)) > 0) return;
  StopTeaching();
}

void GoalStep_SellResources_GoalFilter::StopTeaching() {
  // Stopped ahead of the guard, so a pending wait can't place the filter again after the lesson is
  // over.
  StopRoutine(m_Routine);
  // OnStillShort may have ended the lesson already. When End calls again, the filter and the
  // player's block are left as they are.
  if (!m_IsTeaching) return;
  m_IsTeaching = false;
  if (GoalFilterView* filter = GoalFilterView::Instance()) filter->Hide();
  if (Player* player = Player::Instance()) player->SetBlocked(false, false);
}

}  // namespace game
