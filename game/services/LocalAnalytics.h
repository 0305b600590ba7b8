#pragma once
#include <filesystem>
#include <iosfwd>
#include <memory>

#include "engine/data/Json.h"
#include "game/services/Analytics.h"

namespace game::services {

// Analytics we ship: each event is appended as one JSON line to a file in the data folder
// ({"time":"2026-12-23T04:00:00Z","event":"LevelStarted","levelId":3}). When the file cannot be
// written, one warning is logged and events are dropped, as analytics may be.
class LocalAnalytics final : public Analytics {
 public:
  explicit LocalAnalytics(std::filesystem::path file);
  ~LocalAnalytics() override;

  void MainMenuLoaded() override;
  void GameplayStarted() override;
  void LevelStarted(int levelId) override;
  void LevelCompleted() override;
  void SuggestedRewardedAd(std::string_view placementName, AdPlacementType placementType) override;
  void TrackDesignEvent(std::string_view eventName, float eventValue) override;
  void TrackResourceEvent(ResourceFlowType flowType, std::string_view currency, float amount, std::string_view itemType,
                          std::string_view itemId) override;

  const std::filesystem::path& File() const { return m_File; }
  int DroppedCount() const { return m_Dropped; }

 private:
  void Append(std::string_view event, eng::Json fields);

  std::filesystem::path m_File;
  std::unique_ptr<std::ofstream> m_Out;
  bool m_Warned = false;
  int m_Dropped = 0;
};

}  // namespace game::services
