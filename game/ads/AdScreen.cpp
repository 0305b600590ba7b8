/*
 * Plays a simulated advert as a countdown panel and reports one outcome for it. Present stores the
 * request and its callback, freezes game time and shows the panel; OnTick counts down and finishes
 * it, while the close button or teardown can end it sooner. Each of these endings goes through
 * End, which restores time before answering. A non-empty m_Done is what marks an advert as
 * running.
 */
#include "game/ads/AdScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fader.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

namespace game {

ENG_COMPONENT(AdScreen);

void AdScreen::BindFields(eng::Fields<AdScreen>& f) {
  f("m_Canvas", &AdScreen::m_Canvas);
  f("m_Group", &AdScreen::m_Group);
  f("m_TitleText", &AdScreen::m_TitleText);
  f("m_InfoText", &AdScreen::m_InfoText);
  f("m_CountdownText", &AdScreen::m_CountdownText);
  f("m_CountdownFill", &AdScreen::m_CountdownFill);
  f("m_CloseButton", &AdScreen::m_CloseButton);
  f("m_CloseText", &AdScreen::m_CloseText);
  f("m_Banner", &AdScreen::m_Banner);
  f("m_RewardedDuration", &AdScreen::m_RewardedDuration).Range(0, 120);
  f("m_InterstitialDuration", &AdScreen::m_InterstitialDuration).Range(0, 120);
  f("m_RewardedInfo", &AdScreen::m_RewardedInfo);
  f("m_InterstitialInfo", &AdScreen::m_InterstitialInfo);
  f("m_CloseEarlyText", &AdScreen::m_CloseEarlyText);
  f("m_CloseWatchedText", &AdScreen::m_CloseWatchedText);
}

void AdScreen::OnCreate() {
  s_Current.Reset(this);
  if (eng::ui::Button* close = m_CloseButton.Get()) close->OnClick().Connect(*this, [this] { OnCloseButton(); });
  SetShown(false);
  SetBannerVisible(false);
}

void AdScreen::OnTeardown() {
  if (s_Current.Get() == this) s_Current.Reset();
  // An advert cut short by the end of the run pays nothing.
  if (m_Done) End(services::AdOutcome::ClosedEarly);
}

// Alpha and both touch flags change together, so the panel does not stay interactable while
// invisible.
void AdScreen::SetShown(bool _Shown) {
  if (eng::ui::Fader* group = m_Group.Get()) {
    group->m_Alpha = _Shown ? 1.f : 0.f;
    group->m_Interactable = _Shown;
    group->m_BlocksTouches = _Shown;
  }
}

void AdScreen::SetBannerVisible(bool _Visible) {
  if (eng::Object* banner = m_Banner.Get()) banner->SetActive(_Visible);
}

void AdScreen::Present(const services::AdRequest& _Request, std::function<void(services::AdOutcome)> _Done) {
  // The refusal is answered at once and leaves the running advert's request, countdown and
  // callback untouched.
  if (m_Done) {  // one advert at a time
    _Done(services::AdOutcome::Failed);
    return;
  }
  m_Request = _Request;
  m_Done = std::move(_Done);
  const bool rewarded = _Request.type == services::AdType::RewardedVideo;
  m_Duration = std::max(0.f, rewarded ? m_RewardedDuration : m_InterstitialDuration);
  m_Remaining = m_Duration;
  if (eng::ui::Label* title = m_TitleText.Get()) title->SetText(_Request.placementName);
  if (eng::ui::Label* info = m_InfoText.Get()) info->SetText(rewarded ? m_RewardedInfo : m_InterstitialInfo);
  // Play stands still behind the advert.
  eng::Time& time = GetWorld().GetTime();
  // Must be read before the scale is set to 0, or End would restore 0 and play would stay frozen.
  m_PausedScale = time.Scale();
  time.SetScale(0);
  SetShown(true);
  Refresh();
  eng::Log::Message("[Ads] Showing " + std::string(rewarded ? "rewarded video " : "interstitial ") + _Request.placementName);
}

void AdScreen::Refresh() {
  // Rounded up, so 4.2 seconds left reads 5 and 0 appears only once time is up.
  const int seconds = static_cast<int>(std::ceil(std::max(0.f, m_Remaining)));
  if (eng::ui::Label* countdown = m_CountdownText.Get()) countdown->SetText(std::to_string(seconds));
  // A duration of 0 is allowed, so the division is guarded; 2 of 5 seconds left fills 0.4.
  if (eng::ui::UiImage* fill = m_CountdownFill.Get()) fill->SetFillAmount(m_Duration > 0 ? m_Remaining / m_Duration : 0.f);
  if (eng::ui::Label* close = m_CloseText.Get())
    close->SetText(m_Request.type == services::AdType::RewardedVideo ? m_CloseEarlyText : m_CloseWatchedText);
}

void AdScreen::OnTick() {
  if (!m_Done) return;
  // Unscaled, because Present set the time scale to 0 and scaled time would never bring the
  // countdown to its end.
  m_Remaining -= GetTime().UnscaledDelta();
  Refresh();
  if (m_Remaining <= 0) End(services::AdOutcome::Finished);
}

void AdScreen::OnCloseButton() {
  if (!m_Done) return;
  // With a duration of 0, a tap before the first tick already counts as Finished.
  End(m_Remaining <= 0 ? services::AdOutcome::Finished : services::AdOutcome::ClosedEarly);
}

void AdScreen::End(services::AdOutcome _Outcome) {
  // Emptying m_Done first lets the callback present another advert. The callback runs last for the
  // same reason: the scale is restored by then, so the next Present saves the real one, and
  // m_Request has been logged before it can be overwritten.
  auto done = std::exchange(m_Done, nullptr);
  SetShown(false);
  GetWorld().GetTime().SetScale(m_PausedScale);
  eng::Log::Message("[Ads] " + m_Request.placementName + " " + services::AdOutcomeWords(_Outcome));
  if (done) done(_Outcome);
}

void ScreenAdPresenter::Present(const services::AdRequest& _Request, std::function<void(services::AdOutcome)> _Done) {
  if (AdScreen* screen = AdScreen::Current()) {
    screen->Present(_Request, std::move(_Done));
    return;
  }
  eng::Log::Warning("[Ads] No advert screen: " + _Request.placementName + " fails");
  // Answered before Present returns, so callers must be ready for the outcome during the call.
  _Done(services::AdOutcome::Failed);
}

void ScreenAdPresenter::SetBannerVisible(bool _Visible) {
  m_BannerVisible = _Visible;
  if (AdScreen* screen = AdScreen::Current()) screen->SetBannerVisible(_Visible);
}

}  // namespace game
