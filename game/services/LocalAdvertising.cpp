/*
 * Simulates an advert network. A show request is either refused or handed to the presenter, whose
 * answer returns through Finish and becomes queued notifications. m_Showing admits one advert at a
 * time, and m_ShowId ties an answer to the show it belongs to. Listeners are called from the
 * queue, not from inside the request. Whatever changes fill or showing must also call
 * AnnounceAvailability.
 */
#include "game/services/LocalAdvertising.h"

#include "engine/core/Log.h"
#include "game/services/NotificationQueue.h"

namespace game::services {

namespace {
AdInfo Info(AdType type, std::string_view placementName, std::string_view placementId) {
  return AdInfo{std::string(placementId), type, AdPlacementType::Default, std::string(placementName)};
}
}  // namespace

LocalAdvertising::LocalAdvertising(eng::World& world, std::shared_ptr<AdPresenter> presenter)
    : m_Queue(NotificationQueue::For(world)), m_Presenter(std::move(presenter)) {
  AnnounceAvailability();
}

void LocalAdvertising::Post(std::function<void()> deliver) { m_Queue.Post(m_Alive, std::move(deliver)); }

void LocalAdvertising::AnnounceAvailability() {
  // Decided when delivered, so a flip and flip back within a frame announces nothing.
  Post([this] {
    bool now = IsRewardedVideoAdAvailable();
    // The optional starts empty, so the first delivery announces even when the answer is false.
    if (m_AnnouncedAvailability == now) return;
    m_AnnouncedAvailability = now;
    onRewardedVideoAvailabilityChanged.Emit(now, Info(AdType::RewardedVideo, "", ""));
  });
}

void LocalAdvertising::LoadBanner(BannerSize, BannerPosition, std::string_view placementId, std::uint32_t) {
  // One banner at a time: a request while one is loading or loaded sends no notification, whatever
  // its placement.
  if (m_BannerLoaded || m_BannerLoading) return;
  m_BannerLoading = true;
  AdInfo info = Info(AdType::Banner, "", placementId);
  Post([this, info] {
    m_BannerLoading = false;
    m_BannerLoaded = true;
    onBannerLoaded.Emit(info);
  });
}

void LocalAdvertising::ShowBanner(std::string_view) {
  if (!m_BannerLoaded) {
    eng::Log::Warning("[Ads] ShowBanner before the banner was loaded; ignored");
    return;
  }
  if (m_Presenter) m_Presenter->SetBannerVisible(true);
}

void LocalAdvertising::DestroyBanner(std::string_view) {
  m_BannerLoaded = false;
  m_BannerLoading = false;
  if (m_Presenter) m_Presenter->SetBannerVisible(false);
}

bool LocalAdvertising::IsRewardedVideoAdAvailable(std::string_view) const { return m_Fill && !m_Showing && m_Presenter; }

void LocalAdvertising::SetFillAvailable(bool available) {
  m_Fill = available;
  AnnounceAvailability();
}

void LocalAdvertising::ShowInterstitial(std::string_view placementName, std::string_view placementId) {
  AdInfo info = Info(AdType::Interstitial, placementName, placementId);
  if (m_Showing || !m_Fill || !m_Presenter) {
    Post([this, info] { onInterstitialShowFailed.Emit(info); });
    return;
  }
  // Set before Present, because a presenter may answer inside the call: Finish ignores an answer
  // while nothing shows, and the flag would then stay set.
  m_Showing = true;
  AnnounceAvailability();
  m_Presenter->Present({AdType::Interstitial, info.placementName}, [this, info, id = ++m_ShowId, alive = std::weak_ptr<int>(m_Alive)](AdOutcome o) {
    if (!alive.expired()) Finish(id, info, o);
  });
}

void LocalAdvertising::ShowRewardedVideoAd(std::string_view placementName, std::string_view placementId) {
  AdInfo info = Info(AdType::RewardedVideo, placementName, placementId);
  if (m_Showing || !m_Fill || !m_Presenter) {
    Post([this, info] { onRewardedVideoShowFailed.Emit(info); });
    return;
  }
  m_Showing = true;
  AnnounceAvailability();
  // A late answer carries its own show's id: with m_ShowId at 2, an answer for show 1 changes
  // nothing. The weak pointer is tested before this is used, as the shared presenter may outlive
  // this object.
  m_Presenter->Present({AdType::RewardedVideo, info.placementName}, [this, info, id = ++m_ShowId, alive = std::weak_ptr<int>(m_Alive)](AdOutcome o) {
    if (!alive.expired()) Finish(id, info, o);
  });
}

void LocalAdvertising::Finish(std::uint64_t showId, const AdInfo& info, AdOutcome outcome) {
  if (!m_Showing || showId != m_ShowId) return;  // a presenter that answers twice is heard once
  m_Showing = false;
  if (info.adType == AdType::Interstitial) {
    if (outcome == AdOutcome::Failed) Post([this, info] { onInterstitialShowFailed.Emit(info); });
    else Post([this, info] { onInterstitialShowSucceeded.Emit(info); });
  } else if (outcome == AdOutcome::Finished) {
    Post([this, info] { onRewardedVideoRewarded.Emit(info, AdReward{"Reward", 1}); });
    Post([this, info] { onRewardedVideoClosed.Emit(info); });
  } else if (outcome == AdOutcome::ClosedEarly) {
    Post([this, info] { onRewardedVideoClosed.Emit(info); });
  } else {
    Post([this, info] { onRewardedVideoShowFailed.Emit(info); });
  }
  // m_Showing is already false, so with fill still there the queued check finds videos available
  // again.
  AnnounceAvailability();
}

}  // namespace game::services
