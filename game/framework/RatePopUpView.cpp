#include "game/framework/RatePopUpView.h"

#include "engine/data/Fields.h"
#include "engine/device/Device.h"
#include "engine/device/RatingPrompt.h"
#include "engine/ui/Button.h"
#include "game/framework/GameManager.h"

namespace game {

ENG_COMPONENT(RatePopUpView);

void RatePopUpView::BindFields(eng::Fields<RatePopUpView>& f) {
  View<RatePopUpView>::BindFields(f);
  f("m_StoreId", &RatePopUpView::m_StoreId);
  f("m_SendButton", &RatePopUpView::m_SendButton);
  f("m_NotNowButton", &RatePopUpView::m_NotNowButton);
}

void RatePopUpView::OnCreate() {
  View<RatePopUpView>::OnCreate();
  if (eng::ui::Button* b = m_SendButton.Get()) b->OnClick().Connect(*this, [this] { SendButtonClick(); });
  if (eng::ui::Button* b = m_NotNowButton.Get()) b->OnClick().Connect(*this, [this] { NotNowButton(); });
  if (GameManager* game = GameManager::Instance()) game->onRatePopUpRequested.Connect(*this, [this] { Show(); });
}

void RatePopUpView::SendButtonClick() {
  eng::device::Device::Current().Rating().OpenStorePage(m_StoreId);
  Hide();
}

void RatePopUpView::NotNowButton() { Hide(); }

}  // namespace game
