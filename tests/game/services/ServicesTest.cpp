/*
 * Runs the local remote config, store, ads and analytics together against one data folder.
 * Creating the services does not install them: the Scope does, and the calls after it go through
 * Services::Current. Remote values, the store and the reward are checked after a Frame, and the
 * files left in the folder show what was written.
 */
#include "game/services/Services.h"

#include <fstream>

#include "ServicesTestSupport.h"
#include "game/services/Advertising.h"
#include "game/services/Analytics.h"
#include "game/services/RemoteConfig.h"
#include "game/services/Store.h"

namespace game::services {
namespace {

class LocalServicesTest : public testing_support::ServicesTest {};

TEST_F(LocalServicesTest, TheLocalBackEndsWorkTogetherFromTheDataFolder) {
  std::ofstream(dir / "remote_config.json") << R"({"I_TARGET_FRAMERATE": 30})";
  LocalServicesOptions options;
  options.dataDir = dir;
  // The file has no such key and the fallback below is false, so a true result can only come from
  // this override.
  options.remoteOverrides = {"B_SFX_IMPLEMENTATION=true"};
  options.storeCatalogue = std::filesystem::path(OUTPOST_SOURCE_DIR) / "tests/game/services/fixtures/store_catalogue.json";
  auto services = Services::CreateLocal(world, options);
  EXPECT_EQ(Services::Current(), nullptr);
  Services::Scope scope(*services);
  ASSERT_EQ(Services::Current(), services.get());

  Services& s = *Services::Current();
  EXPECT_FALSE(s.Remote().Initialized());
  s.Shop().Initialize();
  bool rewarded = false;
  s.Ads().onRewardedVideoRewarded.Connect([&](const AdInfo&, const AdReward&) { rewarded = true; });
  s.Ads().ShowRewardedVideoAd("SellEverything");  // headless: watched to the end
  s.Tracking().GameplayStarted();
  Frame();
  EXPECT_TRUE(s.Remote().Initialized());
  EXPECT_EQ(s.Remote().GetInt("I_TARGET_FRAMERATE", 60), 30);
  EXPECT_TRUE(s.Remote().GetBool("B_SFX_IMPLEMENTATION", false));
  EXPECT_TRUE(s.Shop().Initialized());
  EXPECT_TRUE(rewarded);
  EXPECT_TRUE(std::filesystem::exists(dir / "analytics.jsonl"));
  s.Shop().PurchaseProduct("no_ads");
  Frame();
  Frame();
  EXPECT_TRUE(std::filesystem::exists(dir / "store_purchases.json"));
}

}  // namespace
}  // namespace game::services
