#pragma once
// What a player does at the permanent-bonus choice, for tests that only need to get past it.
#include "engine/ui/Button.h"
#include "game/bonus/perma/PermaBonusData.h"
#include "game/bonus/perma/PermaBonusView.h"
#include "game/bonus/perma/PermaChoiceButton.h"

namespace game::testing_support {

// One frame of a player at the choice: taps the first free card, else the stop button once it
// shows; nothing while no choice is on screen or the view still fades in.
inline void TapThroughPermaBonusChoice() {
  PermaBonusView* view = PermaBonusView::Instance();
  if (!view || !view->IsVisible() || view->IsTransitioning()) return;
  for (const PermaBonusData* data : view->GetDataList()) {
    PermaChoiceButton* card = view->GetButton(*data);
    if (card && card->GetLook() == PermaChoiceButton::Look::NORMAL && card->IsAvailable()) {
      card->m_Button->Click();
      return;
    }
  }
  if (view->IsLoseItButtonShown()) view->m_LoseItButton->Click();
}

}  // namespace game::testing_support
