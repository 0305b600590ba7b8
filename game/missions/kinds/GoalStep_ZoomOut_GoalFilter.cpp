/*
 * Replaces the plain zoom guide with a screen filter that has a hole over the zoom button. The
 * base class calls ShowGuide from its Begin and HideGuide from its End, so the filter and the
 * player block last as long as the step waits.
 */
#include "game/missions/kinds/GoalStep_ZoomOut_GoalFilter.h"

#include "engine/data/Fields.h"
#include "game/missions/ui/GoalFilterView.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/player/Player.h"

namespace game {

ENG_COMPONENT(GoalStep_ZoomOut_GoalFilter);

void GoalStep_ZoomOut_GoalFilter::BindFields(eng::Fields<GoalStep_ZoomOut_GoalFilter>& f) {
  BindZoomFields(f);
  f("m_ButtonFilteredSize", &GoalStep_ZoomOut_GoalFilter::m_ButtonFilteredSize);
  f("m_TutoArrowPosZoomOutButton", &GoalStep_ZoomOut_GoalFilter::m_TutoArrowPosZoomOutButton);
  f("m_TutoArrowRotaZoomOutButton", &GoalStep_ZoomOut_GoalFilter::m_TutoArrowRotaZoomOutButton);
  f("m_TutoArrowSizeZoomOutButton", &GoalStep_ZoomOut_GoalFilter::m_TutoArrowSizeZoomOutButton);
}

// The base version is not called, so the progression bar's own zoom hint is not turned on by this
// kind.
void GoalStep_ZoomOut_GoalFilter::ShowGuide() {
  if (Player* player = Player::Instance()) player->SetBlocked(true, false);
  GoalFilterView* filter = GoalFilterView::Instance();
  const ProgressionView* bar = ProgressionView::Instance();
  // The button belongs to the progression bar, so it can be reached only while that view exists.
  const eng::ui::Button* zoom = bar ? bar->m_ZoomButton.Get() : nullptr;
  if (!filter || !zoom) return;
  filter->FilterButton(*zoom, m_ButtonFilteredSize);
  filter->SetTutoArrowPosRotaAndSize(m_TutoArrowPosZoomOutButton.x, m_TutoArrowPosZoomOutButton.y,
                                     m_TutoArrowRotaZoomOutButton, m_TutoArrowSizeZoomOutButton.x,
                                     m_TutoArrowSizeZoomOutButton.y);
  filter->Show();
}

void GoalStep_ZoomOut_GoalFilter::HideGuide() {
  GoalStep_ZoomOut::HideGuide();
  if (GoalFilterView* filter = GoalFilterView::Instance()) filter->Hide();
  // Undoes the block that ShowGuide set, which does not depend on whether the filter could be
  // placed.
  if (Player* player = Player::Instance()) player->SetBlocked(false, false);
}

}  // namespace game
