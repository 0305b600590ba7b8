/*
 * Checks that analytics events end up as JSON lines in a file, and that events which cannot be
 * written are counted as dropped. The tests call the tracking methods, then read the file back
 * through Lines() and compare fields. The services fixture supplies the temporary folder and a
 * fixed clock, which is why the time can be compared exactly.
 */
#include "game/services/LocalAnalytics.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "ServicesTestSupport.h"
#include "engine/core/Log.h"

namespace game::services {
namespace {

class LocalAnalyticsTest : public testing_support::ServicesTest {
 protected:
  std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    // parse throws on a line that is not complete JSON, so a torn or blank line fails the test by
    // itself.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
};

TEST_F(LocalAnalyticsTest, EachEventIsOneJsonLineAppendedAcrossRuns) {
  const auto file = dir / "analytics.jsonl";
  {
    LocalAnalytics analytics(file);
    analytics.MainMenuLoaded();
    analytics.GameplayStarted();
    analytics.LevelStarted(12);
  }
  // A second instance on the same file stands for the next run: 3 old lines plus 4 new ones give
  // 7. It is still alive when the file is read, so events must reach the file without waiting for
  // the destructor.
  LocalAnalytics analytics(file);
  analytics.LevelCompleted();
  analytics.SuggestedRewardedAd("SellEverything", AdPlacementType::Default);
  analytics.TrackDesignEvent("Tuto:Joystick:Done", 0);
  analytics.TrackResourceEvent(ResourceFlowType::Source, "Hard", 250, "ShopPack", "Diamond");
  auto lines = Lines(file);
  ASSERT_EQ(lines.size(), 7u);
  const char* events[] = {"MainMenuLoaded", "GameplayStarted", "LevelStarted", "LevelCompleted",
                          "SuggestedRewardedAd", "DesignEvent", "ResourceEvent"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["event"], events[i]);
    EXPECT_EQ(lines[i]["time"], "2026-05-04T10:00:00Z");
  }
  EXPECT_EQ(lines[2]["levelId"], 12);
  EXPECT_EQ(lines[4]["placement"], "SellEverything");
  EXPECT_EQ(lines[4]["placementType"], "Default");
  EXPECT_EQ(lines[5]["name"], "Tuto:Joystick:Done");
  EXPECT_EQ(lines[5]["value"], 0.0);
  // Comparing the whole object also catches an extra field, which the single lookups above would
  // let through.
  EXPECT_EQ(lines[6], (nlohmann::json{{"time", "2026-05-04T10:00:00Z"}, {"event", "ResourceEvent"}, {"flow", "Source"},
                                      {"currency", "Hard"}, {"amount", 250.0}, {"itemType", "ShopPack"}, {"itemId", "Diamond"}}));
}

TEST_F(LocalAnalyticsTest, AnUnwritableFileDropsEventsWithOneWarning) {
  std::filesystem::create_directories(dir / "analytics.jsonl");  // a folder where the file should be
  eng::LogCapture log;
  LocalAnalytics analytics(dir / "analytics.jsonl");
  analytics.GameplayStarted();
  analytics.LevelStarted(1);
  // Both events count as dropped, but the warning is logged once and not per event.
  EXPECT_EQ(analytics.DroppedCount(), 2);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("[Tracking] cannot write", eng::LogLevel::Warning));
}

}  // namespace
}  // namespace game::services
