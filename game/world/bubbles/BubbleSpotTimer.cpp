/*
 * Drives the countdown widget from two inputs: whether a claim is available, set from outside, and
 * whether the player is blocked, reported by the player's signal. A change of either runs through
 * RefreshButton, which works out the whole look again from both flags, so their order does not
 * matter. The countdown text is pushed in from outside, and a press is only passed on through
 * onInflateButton.
 */
#include "game/world/bubbles/BubbleSpotTimer.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/player/Player.h"

namespace game {

ENG_COMPONENT(BubbleSpotTimer);

void BubbleSpotTimer::BindFields(eng::Fields<BubbleSpotTimer>& f) {
  FollowCamera::BindFields(f);
  f("m_InflateButton", &BubbleSpotTimer::m_InflateButton);
  f("m_Container", &BubbleSpotTimer::m_Container);
  f("m_Timer", &BubbleSpotTimer::m_Timer);
  f("m_ButtonImage", &BubbleSpotTimer::m_ButtonImage);
  f("m_ClaimContainer", &BubbleSpotTimer::m_ClaimContainer);
  f("m_EnableSprite", &BubbleSpotTimer::m_EnableSprite);
  f("m_TimerContainer", &BubbleSpotTimer::m_TimerContainer);
  f("m_DisableSprite", &BubbleSpotTimer::m_DisableSprite);
}

void BubbleSpotTimer::OnCreate() {
  // The base takes the camera rig and calls OnCameraZoomFactorChanged on every zoom change.
  FollowCamera::OnCreate();
  // Zoom changes multiply this stored scale, not the current one, so they do not pile up: factors
  // 2 and then 3 give three times the designed size, not six.
  m_BaseScale = GetTransform().LocalScale();
  m_Player.Reset(Player::Instance());
  if (Player* player = m_Player.Get()) {
    m_BlockedConnection = player->onPlayerBlocked.Connect(*this, [this](bool _Blocked) { OnPlayerBlocked(_Blocked); });
  }
  if (eng::ui::Button* button = m_InflateButton.Get()) {
    m_ClickConnection = button->OnClick().Connect(*this, [this] { OnButtonClicked(); });
  }
  // Availability starts false, so the widget first shows the countdown with the claim part hidden.
  RefreshButton();
}

void BubbleSpotTimer::OnTeardown() {
  m_BlockedConnection.Disconnect();
  m_ClickConnection.Disconnect();
}

void BubbleSpotTimer::OnCameraZoomFactorChanged(float _ZoomFactor) {
  FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
  OnZoomFactorChanged(_ZoomFactor);
}

void BubbleSpotTimer::OnZoomFactorChanged(float _ZoomFactor) {
  GetTransform().SetLocalScale(m_BaseScale * _ZoomFactor);
}

void BubbleSpotTimer::SetEnabled(bool _Enable) {
  // Switching the container leaves the flags and the text as they are for the next showing.
  if (eng::Object* container = m_Container.Get()) container->SetActive(_Enable);
}

bool BubbleSpotTimer::IsShown() const {
  const eng::Object* container = m_Container.Get();
  return container && container->ActiveSelf();
}

void BubbleSpotTimer::SetInflateButtonAvailable(bool _Available) {
  m_Availability = _Available;
  RefreshButton();
}

void BubbleSpotTimer::OnPlayerBlocked(bool _Blocked) {
  m_IsPlayerBlocked = _Blocked;
  RefreshButton();
}

// The sprite and the two containers follow availability alone; a blocked player still sees the
// claim part but cannot press it.
void BubbleSpotTimer::RefreshButton() {
  if (eng::ui::Button* button = m_InflateButton.Get()) button->SetInteractable(IsInflateButtonInteractable());
  if (eng::ui::UiImage* image = m_ButtonImage.Get())
    image->SetSprite(m_Availability ? m_EnableSprite : m_DisableSprite);
  if (eng::Object* claim = m_ClaimContainer.Get()) claim->SetActive(m_Availability);
  if (eng::Object* timer = m_TimerContainer.Get()) timer->SetActive(!m_Availability);
}

void BubbleSpotTimer::SetInflateBubbleTimer(const std::string& _Timer) {
  m_TimerText = _Timer;
  if (eng::ui::Label* label = m_Timer.Get()) label->SetText(_Timer);
}

const std::string& BubbleSpotTimer::GetInflateBubbleTimer() const { return m_TimerText; }

void BubbleSpotTimer::OnButtonClicked() { onInflateButton.Emit(); }

}  // namespace game
