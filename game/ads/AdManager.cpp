/*
 * Times interstitials, matches rewarded-video answers to the request that asked for them, and
 * keeps the banner away from players who own no-ads. Entering the GAME phase loads the delays and
 * starts the countdown that OnTick runs down; at zero an interstitial goes out, sometimes after a
 * no-ads offer. ShowRV stores one pending request, which the advertising service's notifications
 * later take or mark closed. Rewarded videos and interstitials share the countdown, since a paid
 * video pushes the next interstitial back.
 */
#include "game/ads/AdManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "game/ads/IShop.h"
#include "game/framework/DVR.h"
#include "game/framework/FSMManager.h"
#include "game/framework/SceneWorld.h"
#include "game/save/SaveManager.h"
#include "game/services/Advertising.h"
#include "game/services/Services.h"

namespace game {

ENG_COMPONENT(AdManager);

namespace {

constexpr const char* c_Tag = "[Morvel] ";

// "advert type / placement type / placement id", as every advert log line ends.
std::string Describe(const services::AdInfo& _Info) {
  return std::string(services::AdTypeName(_Info.adType)) + " / " + services::AdPlacementTypeName(_Info.placementType) +
         " / " + _Info.placementId;
}

void LogEvent(const char* _Name, const services::AdInfo& _Info) {
  eng::Log::Message(std::string(c_Tag) + _Name + " " + Describe(_Info));
}

}  // namespace

void AdManager::BindFields(eng::Fields<AdManager>& f) {
  f("m_FSCountToPromptNoAdsPopup", &AdManager::m_FSCountToPromptNoAdsPopup).Range(0, 1000000);
}

// The cached controller counts only while it lives in the current world; after a change of world
// it is looked up again, and with no world the cache is emptied.
AdManager* AdManager::Instance() {
  eng::World* world = SceneWorld::Current();
  if (AdManager* known = s_Instance.Get(); known && world && &known->GetWorld() == world) return known;
  s_Instance.Reset(world ? world->FindFirst<AdManager>(true) : nullptr);
  return s_Instance.Get();
}

services::Advertising* AdManager::Ads() const {
  services::Services* current = services::Services::Current();
  return current ? &current->Ads() : nullptr;
}

IShop* AdManager::Shop() const { return IShop::Find(); }

bool AdManager::IsNoAdsBought() const {
  const IShop* shop = Shop();
  return shop && shop->IsNoAdsBought();
}

void AdManager::OnCreate() {
  s_Instance.Reset(this);
  GetWorld().KeepAcrossLoads(GetObject());
  Subscribe();
  m_PhaseConnection = FSMManager::onGamePhaseChanged.Connect(
      *this, [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

// Runs from both OnCreate and OnBegin, so a service that was missing at creation is still picked
// up. Comparing with m_Subscribed keeps the second call from connecting the same service again.
void AdManager::Subscribe() {
  services::Advertising* ads = Ads();
  if (!ads || ads == m_Subscribed) return;
  m_Subscribed = ads;
  m_Connections[0] = ads->onBannerLoaded.Connect(*this, [this](const services::AdInfo& i) { OnBannerLoaded(i); });
  m_Connections[1] = ads->onRewardedVideoRewarded.Connect(
      *this, [this](const services::AdInfo& i, const services::AdReward&) { OnRewarded(i); });
  m_Connections[2] = ads->onRewardedVideoShowFailed.Connect(*this, [this](const services::AdInfo& i) { OnRVShowFailed(i); });
  m_Connections[3] = ads->onRewardedVideoClosed.Connect(*this, [this](const services::AdInfo& i) { OnRVClosed(i); });
  m_Connections[4] = ads->onRewardedVideoAvailabilityChanged.Connect(
      *this, [this](bool a, const services::AdInfo& i) { OnAvailabilityChanged(a, i); });
  m_Connections[5] = ads->onInterstitialShowSucceeded.Connect(*this, [this](const services::AdInfo& i) { OnInterstitialSucceeded(i); });
  m_Connections[6] = ads->onInterstitialShowFailed.Connect(*this, [this](const services::AdInfo& i) { OnInterstitialFailed(i); });
}

void AdManager::OnBegin() {
  Subscribe();
  if (IsNoAdsBought()) return;
  if (services::Advertising* ads = Ads()) ads->LoadBanner(services::BannerSize::BANNER, services::BannerPosition::BOTTOM, {}, 0);
}

void AdManager::OnTeardown() {
  m_PhaseConnection.Disconnect();
  for (eng::ScopedConnection& connection : m_Connections) connection.Disconnect();
  // Cleared only when it still points here, so tearing down one controller cannot drop another
  // that has registered since.
  if (s_Instance.Get() == this) s_Instance.Reset();
}

void AdManager::OnGamePhaseChanged(GamePhase, GamePhase _New) {
  if (_New == GamePhase::GAME) StartPlaying();
}

// Runs on each entry into GAME, so the delays are read afresh and the countdown starts over.
void AdManager::StartPlaying() {
  m_IsPlaying = true;
  m_StartFSDelay = static_cast<float>(static_cast<int>(DVR::FIRST_INTERSTITIAL_SECONDS));
  m_FSDelay = static_cast<float>(static_cast<int>(DVR::INTERSTITIAL_FREQUENCY_SECONDS));
  m_FSDelayAfterRV = static_cast<float>(static_cast<int>(DVR::INTERSTITIAL_SECONDS_AFTER_RV));
  eng::Log::Message(std::string(c_Tag) + "Start fs delay = " + std::to_string(static_cast<int>(m_StartFSDelay)) +
                    ", fs delay = " + std::to_string(static_cast<int>(m_FSDelay)) +
                    ", fs delay after rv = " + std::to_string(static_cast<int>(m_FSDelayAfterRV)));
  m_RemainingTimeBeforeFS = m_StartFSDelay;
  SaveManager* save = SaveManager::Instance();
  // With the flag off, a save that already records an advert starts at the regular delay instead
  // of the first-interstitial one. A paid rewarded video sets that record too, not just an
  // interstitial that was shown.
  if (!DVR::INTERSTITIAL_TIMER_PERINSTALLS_VS_PERSESSIONS && save && save->IsFSAlreadyDisplayed())
    m_RemainingTimeBeforeFS = m_FSDelay;
  m_WaitingNoAdsPopup = false;
  // Forgetting the known state makes RefreshAvailability announce an available video again, even
  // if it was announced before this phase.
  m_IsRVAvailable = false;
  RefreshAvailability();
}

void AdManager::OnTick() {
  if (!m_IsPlaying || m_WaitingNoAdsPopup || IsNoAdsBought()) return;
  m_RemainingTimeBeforeFS -= GetTime().Delta();
  if (m_RemainingTimeBeforeFS > 0) return;
  // Rearmed before the offer or the advert, so the next interval is already set whichever way this
  // tick ends.
  m_RemainingTimeBeforeFS = m_FSDelay;
  SaveManager* save = SaveManager::Instance();
  // The count is of interstitials requested so far. With an interval of 3 the offer comes at
  // counts 0, 3 and 6, while 1, 2, 4 and 5 go straight to the advert. The interval may be 0, so
  // that case must stay apart from the modulo.
  const int shown = save ? save->GetFSDisplayedCount() : 0;
  // With a prompt interval of 0 only the very first interstitial counts as a multiple.
  const bool promptNoAds = m_FSCountToPromptNoAdsPopup == 0 ? shown == 0 : shown % m_FSCountToPromptNoAdsPopup == 0;
  if (promptNoAds)
    if (IShop* shop = Shop()) {
      // Set before the call because the close action may run inside it; setting it afterwards
      // would overwrite the cleared flag and stop the countdown for good.
      m_WaitingNoAdsPopup = true;
      // The action holds a Ref rather than a bare this, as the popup may close after the
      // controller is gone. When the offer is shown, the interstitial waits for
      // OnNoAdsPopupClosed.
      if (shop->TryToShowNoAdsPopup([ref = eng::Ref<AdManager>(this)] {
            if (AdManager* self = ref.Get()) self->OnNoAdsPopupClosed();
          }))
        return;
      m_WaitingNoAdsPopup = false;
    }
  ShowInterstitial();
}

void AdManager::OnNoAdsPopupClosed() {
  m_WaitingNoAdsPopup = false;
  // Ownership is asked again because the player may have bought no-ads in the popup.
  if (!IsNoAdsBought()) ShowInterstitial();
}

void AdManager::ShowInterstitial() {
  // Counted at the request, before the outcome is known, so a failed interstitial also moves the
  // no-ads offer forward.
  if (SaveManager* save = SaveManager::Instance()) save->SetFSDisplayedCount(save->GetFSDisplayedCount() + 1);
  // The placement name carries the regular delay in seconds: a delay of 30 gives
  // "30s_Intersitial".
  const std::string placement = std::to_string(static_cast<long long>(std::lround(m_FSDelay))) + c_InterstitialSuffix;
  if (services::Advertising* ads = Ads()) ads->ShowInterstitial(placement);
}

void AdManager::ShowRV(const std::string& _Placement, std::function<void()> _OnRewarded, std::function<void()> _OnFailed) {
  services::Advertising* ads = Ads();
  // A request already marked closed does not block a new one, which then replaces it.
  if (!ads || (m_Pending.m_Active && !m_Pending.m_Closed)) {
    // Another video is on screen: this request must not take its reward.
    eng::Log::Warning(std::string(c_Tag) + "Rewarded video " + _Placement +
                      (ads ? " refused: another video is showing (" + m_Pending.m_Placement + ")" : " refused: no advertising"));
    if (_OnFailed) _OnFailed();
    return;
  }
  // Stored before the service is called, so an answer that arrives during the call finds its
  // request. The scene load count lets TakePending tell a request of an earlier scene.
  m_Pending = PendingRV{true, false, _Placement, GetWorld().SceneLoadCount(), std::move(_OnRewarded), std::move(_OnFailed)};
  ads->ShowRewardedVideoAd(_Placement);
}

// Empties m_Pending before its actions run, so a reward action may itself ask for another video
// without being refused. A request from before a reload comes back inactive, which callers treat
// like no request at all.
AdManager::PendingRV AdManager::TakePending() {
  PendingRV taken = std::exchange(m_Pending, PendingRV{});
  if (taken.m_Active && taken.m_SceneLoad != GetWorld().SceneLoadCount()) {
    eng::Log::Warning(std::string(c_Tag) + "The answer for " + taken.m_Placement + " came after the scene was reloaded; dropped");
    return PendingRV{};
  }
  return taken;
}

// Can only lengthen the wait: with a delay of 30, 10 seconds left become 30, while 50 stay 50.
void AdManager::ResetFSDelay() { m_RemainingTimeBeforeFS = std::max(m_RemainingTimeBeforeFS, m_FSDelay); }

void AdManager::RemoveBanner() {
  if (services::Advertising* ads = Ads()) ads->DestroyBanner();
}

// Asks the service for the current state instead of relying on a notification's argument, and
// emits only on a change. That makes it cheap to call after every advert event; without a service
// the answer is false.
void AdManager::RefreshAvailability() {
  services::Advertising* ads = Ads();
  const bool available = ads && ads->IsRewardedVideoAdAvailable();
  if (available == m_IsRVAvailable) return;
  m_IsRVAvailable = available;
  onRewardedVideoAvailable.Emit(available);
}

void AdManager::OnBannerLoaded(const services::AdInfo& _Info) {
  LogEvent("OnBannerAdLoadedEvent", _Info);
  // No-ads may have been bought between the load request and this answer.
  if (IsNoAdsBought()) return;
  if (services::Advertising* ads = Ads()) ads->ShowBanner();
}

void AdManager::OnRewarded(const services::AdInfo& _Info) {
  LogEvent("OnRewardedVideoAdRewardedEvent", _Info);
  PendingRV pending = TakePending();
  if (!pending.m_Active) {
    eng::Log::Warning(std::string(c_Tag) + "A rewarded notification for '" + _Info.placementName + "' answers no request; nothing paid");
  } else {
    // Takes the longer wait: with 60 seconds after a video, 10 left become 60 and 90 stay 90.
    m_RemainingTimeBeforeFS = std::max(m_RemainingTimeBeforeFS, m_FSDelayAfterRV);
    if (SaveManager* save = SaveManager::Instance()) save->SetFSAlreadyDisplayed();
    eng::Log::Message(std::string(c_Tag) + "Rewarded video " + pending.m_Placement + " watched: reward granted");
    if (pending.m_OnRewarded) pending.m_OnRewarded();
    // What a video paid is on storage before anything else can go wrong.
    if (SaveManager* save = SaveManager::Instance()) save->StoreCachedFilesSoon();
  }
  RefreshAvailability();
}

void AdManager::OnRVShowFailed(const services::AdInfo& _Info) {
  LogEvent("OnRewardedVideoAdShowFailedEvent", _Info);
  PendingRV pending = TakePending();
  if (pending.m_Active) {
    eng::Log::Message(std::string(c_Tag) + "Rewarded video " + pending.m_Placement + " failed: nothing granted");
    if (pending.m_OnFailed) pending.m_OnFailed();
  }
  RefreshAvailability();
}

// Marks the request closed without taking it, which ends IsShowingRV but leaves HasPendingRV true.
void AdManager::OnRVClosed(const services::AdInfo& _Info) {
  LogEvent("OnRewardedVideoAdClosedEvent", _Info);
  if (m_Pending.m_Active && !m_Pending.m_Closed) {
    m_Pending.m_Closed = true;
    eng::Log::Message(std::string(c_Tag) + "Rewarded video " + m_Pending.m_Placement + " closed");
  }
  RefreshAvailability();
}

void AdManager::OnAvailabilityChanged(bool _Available, const services::AdInfo& _Info) {
  eng::Log::Message(std::string(c_Tag) + "OnRewardedVideoAvailabilityChangedEvent " + (_Available ? "True" : "False") +
                    " / " + Describe(_Info));
  RefreshAvailability();
}

void AdManager::OnInterstitialSucceeded(const services::AdInfo& _Info) {
  LogEvent("OnInterstitialSucceeded", _Info);
  if (SaveManager* save = SaveManager::Instance()) save->SetFSAlreadyDisplayed();
  RefreshAvailability();
}

void AdManager::OnInterstitialFailed(const services::AdInfo& _Info) {
  LogEvent("OnInterstitialFailed", _Info);
  RefreshAvailability();
}

// Availability may have changed while the app was away, so it is asked again on return, here and
// on regained focus.
void AdManager::OnAppPause(bool _Paused) {
  if (!_Paused) RefreshAvailability();
}

void AdManager::OnAppFocus(bool _Focused) {
  if (_Focused) RefreshAvailability();
}

}  // namespace game
