/*
 * Opens the rating pop-up when the game manager's signal asks for it, and closes it from either of
 * its two buttons, with the send button first passing the request to the rating manager.
 */
#include "game/framework/RatePopUpView.h"

#include "engine/data/Fields.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/framework/GameManager.h"
#include "game/framework/feedback/notifications/RateManager.h"

namespace game {

ENG_COMPONENT(RatePopUpView);

void RatePopUpView::BindFields(eng::Fields<RatePopUpView>& f) {
  View<RatePopUpView>::BindFields(f);
  f("m_SendButton", &RatePopUpView::m_SendButton);
  f("m_NotNowButton", &RatePopUpView::m_NotNowButton);
}

void RatePopUpView::OnCreate() {
  View<RatePopUpView>::OnCreate();
  if (eng::ui::Button* b = m_SendButton.Get()) b->OnClick().Connect(*this, [this] { SendButtonClick(); });
  if (eng::ui::Button* b = m_NotNowButton.Get()) b->OnClick().Connect(*this, [this] { NotNowButton(); });
  // Subscribes once, here, so the game manager must already be in the scene when this view is
  // created.
  if (GameManager* game = GameManager::Instance()) game->onRatePopUpRequested.Connect(*this, [this] { Show(); });
}

void RatePopUpView::SendButtonClick() {
  // Without a rating manager only a warning is logged; the pop-up closes in both cases, so the
  // player is never stuck on it.
  if (RateManager* rate = RateManager::Instance()) rate->OpenUrl();
  else eng::Log::Warning("[RatePopUpView] The scene has no RateManager; the store page is not opened");
  Hide();
}

void RatePopUpView::NotNowButton() { Hide(); }

}  // namespace game
