#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"
#include "game/services/Analytics.h"

namespace game::services {

enum class BannerSize { BANNER, LARGE, RECTANGLE, SMART };
enum class BannerPosition { TOP, BOTTOM };
enum class AdType { Banner, Interstitial, RewardedVideo };

const char* AdTypeName(AdType type);

// What every advert notification carries; the game only writes it to its log.
struct AdInfo {
  std::string placementId;
  AdType adType = AdType::RewardedVideo;
  AdPlacementType placementType = AdPlacementType::Default;
  std::string placementName;
};

// What a rewarded video pays, as the advert network describes it (the game uses its own rewards).
struct AdReward {
  std::string name;
  int amount = 0;
};

// Advertising: the banner, interstitials and rewarded videos. Results come back as notifications,
// always on the main thread on a later frame than the request. A rewarded video ends with
// "rewarded" (then "closed") when watched, only "closed" when closed early, or "show failed".
class Advertising {
 public:
  virtual ~Advertising() = default;

  virtual void LoadBanner(BannerSize size, BannerPosition position, std::string_view placementId = {},
                          std::uint32_t backgroundRgba = 0) = 0;
  virtual void ShowBanner(std::string_view placementId = {}) = 0;
  virtual void DestroyBanner(std::string_view placementId = {}) = 0;
  virtual void ShowInterstitial(std::string_view placementName, std::string_view placementId = {}) = 0;
  virtual void ShowRewardedVideoAd(std::string_view placementName, std::string_view placementId = {}) = 0;
  virtual bool IsRewardedVideoAdAvailable(std::string_view placementId = {}) const = 0;

  eng::Signal<const AdInfo&> onBannerLoaded;
  eng::Signal<const AdInfo&, const AdReward&> onRewardedVideoRewarded;
  eng::Signal<const AdInfo&> onRewardedVideoShowFailed;
  eng::Signal<const AdInfo&> onRewardedVideoClosed;
  eng::Signal<bool, const AdInfo&> onRewardedVideoAvailabilityChanged;
  eng::Signal<const AdInfo&> onInterstitialShowSucceeded;
  eng::Signal<const AdInfo&> onInterstitialShowFailed;
};

}  // namespace game::services
