#pragma once
#include <string_view>

namespace game::services {

// How a suggested rewarded video was placed.
enum class AdPlacementType { HighValue = 0, Default = 1, User = 2 };
// Whether a resource event gives the player something or takes it.
enum class ResourceFlowType { Undefined = 0, Source = 1, Sink = 2 };

const char* AdPlacementTypeName(AdPlacementType type);
const char* ResourceFlowTypeName(ResourceFlowType type);

// Analytics events. Fire and forget: nothing comes back, and events may be dropped.
class Analytics {
 public:
  virtual ~Analytics() = default;

  virtual void MainMenuLoaded() = 0;
  virtual void GameplayStarted() = 0;
  virtual void LevelStarted(int levelId) = 0;
  virtual void LevelCompleted() = 0;
  virtual void SuggestedRewardedAd(std::string_view placementName, AdPlacementType placementType) = 0;
  virtual void TrackDesignEvent(std::string_view eventName, float eventValue) = 0;
  virtual void TrackResourceEvent(ResourceFlowType flowType, std::string_view currency, float amount,
                                  std::string_view itemType, std::string_view itemId) = 0;
};

}  // namespace game::services
