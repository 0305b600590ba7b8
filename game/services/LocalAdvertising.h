#pragma once
#include <memory>
#include <optional>

#include "game/services/AdPresenter.h"
#include "game/services/Advertising.h"

namespace eng {
class World;
}

namespace game::services {

class NotificationQueue;

// The advertising we ship: simulated adverts shown by a presenter (the in-game advert screen, or a
// scripted one headless), results queued to a later frame. Only one advert shows at a time; a
// request while one shows, or while the simulated network has no fill, fails. Rewarded videos are
// available while there is fill and no advert shows; every change is announced.
class LocalAdvertising final : public Advertising {
 public:
  LocalAdvertising(eng::World& world, std::shared_ptr<AdPresenter> presenter);

  void LoadBanner(BannerSize size, BannerPosition position, std::string_view placementId = {},
                  std::uint32_t backgroundRgba = 0) override;
  void ShowBanner(std::string_view placementId = {}) override;
  void DestroyBanner(std::string_view placementId = {}) override;
  void ShowInterstitial(std::string_view placementName, std::string_view placementId = {}) override;
  void ShowRewardedVideoAd(std::string_view placementName, std::string_view placementId = {}) override;
  bool IsRewardedVideoAdAvailable(std::string_view placementId = {}) const override;

  // The simulated network's fill: without it every advert fails and no video is available.
  void SetFillAvailable(bool available);
  bool Showing() const { return m_Showing; }
  bool BannerLoaded() const { return m_BannerLoaded; }

 private:
  void Post(std::function<void()> deliver);
  void AnnounceAvailability();
  void Finish(std::uint64_t showId, const AdInfo& info, AdOutcome outcome);

  NotificationQueue& m_Queue;
  std::shared_ptr<AdPresenter> m_Presenter;
  bool m_Fill = true;
  bool m_Showing = false;
  std::uint64_t m_ShowId = 0;
  bool m_BannerLoaded = false;
  bool m_BannerLoading = false;
  std::optional<bool> m_AnnouncedAvailability;
  std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

}  // namespace game::services
