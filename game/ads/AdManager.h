#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/framework/GamePhase.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

namespace services {
class Advertising;
struct AdInfo;
struct AdReward;
}  // namespace services

class IShop;

// The game's single advert controller: keeps the bottom banner, shows interstitials on a timer
// during play, shows rewarded videos for the rest of the game and tells it whether one can be
// shown. Created once per run from the game manager's template; it outlives every reload of the
// game scene.
//
// A rewarded-video request pays at most once: the rewarded or show-failed notification takes the
// stored pair of actions and clears it, so a repeated or unrequested notification pays nothing; a
// scene reload drops the pair (its actions belong to the old scene); a request made while another
// video is on screen fails at once instead of taking that video's reward. "Closed" keeps the pair:
// some networks say "rewarded" after "closed".
class AdManager : public eng::Component {
 public:
  static constexpr const char* c_InterstitialSuffix = "s_Intersitial";

  int m_FSCountToPromptNoAdsPopup = 3;

  // The rewarded-video availability changed.
  eng::Signal<bool> onRewardedVideoAvailable;

  static void BindFields(eng::Fields<AdManager>& f);

  // The run's controller, looked up in the scene while not yet known; nullptr when there is none.
  static AdManager* Instance();

  // Shows a rewarded video: `_OnRewarded` runs when it was watched to the end, `_OnFailed` when it
  // could not be shown. Closing it early runs neither.
  void ShowRV(const std::string& _Placement, std::function<void()> _OnRewarded, std::function<void()> _OnFailed);
  bool IsRVAvailable() const { return m_IsRVAvailable; }
  // The next interstitial waits at least the interstitial frequency.
  void ResetFSDelay();
  void RemoveBanner();

  bool IsPlaying() const { return m_IsPlaying; }
  float GetRemainingTimeBeforeFS() const { return m_RemainingTimeBeforeFS; }
  // A rewarded-video request waits for its answer.
  bool HasPendingRV() const { return m_Pending.m_Active; }
  // A rewarded video asked for is on screen (not yet closed, rewarded or failed).
  bool IsShowingRV() const { return m_Pending.m_Active && !m_Pending.m_Closed; }

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnTick() override;
  void OnTeardown() override;
  void OnAppPause(bool _Paused) override;
  void OnAppFocus(bool _Focused) override;

 private:
  // The actions of the last request, with what tells whether they still may run.
  struct PendingRV {
    bool m_Active = false;
    bool m_Closed = false;  // "closed" came; a late "rewarded" still pays
    std::string m_Placement;
    std::uint64_t m_SceneLoad = 0;
    std::function<void()> m_OnRewarded;
    std::function<void()> m_OnFailed;
  };

  services::Advertising* Ads() const;
  IShop* Shop() const;
  bool IsNoAdsBought() const;
  void Subscribe();
  void OnGamePhaseChanged(GamePhase _Old, GamePhase _New);
  void StartPlaying();
  void ShowInterstitial();
  void OnNoAdsPopupClosed();
  void RefreshAvailability();
  // The stored pair if it belongs to the current scene; cleared either way.
  PendingRV TakePending();

  void OnBannerLoaded(const services::AdInfo& _Info);
  void OnRewarded(const services::AdInfo& _Info);
  void OnRVShowFailed(const services::AdInfo& _Info);
  void OnRVClosed(const services::AdInfo& _Info);
  void OnAvailabilityChanged(bool _Available, const services::AdInfo& _Info);
  void OnInterstitialSucceeded(const services::AdInfo& _Info);
  void OnInterstitialFailed(const services::AdInfo& _Info);

  static inline eng::Ref<AdManager> s_Instance;
  bool m_IsPlaying = false;
  float m_RemainingTimeBeforeFS = 0;
  float m_StartFSDelay = 0;
  float m_FSDelay = 0;
  float m_FSDelayAfterRV = 0;
  bool m_IsRVAvailable = false;
  bool m_WaitingNoAdsPopup = false;
  PendingRV m_Pending;
  services::Advertising* m_Subscribed = nullptr;
  eng::ScopedConnection m_PhaseConnection;
  eng::ScopedConnection m_Connections[7];
};

}  // namespace game
