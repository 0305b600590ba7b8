#include "game/ads/AdManager.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Recipe.h"
#include "game/ads/IShop.h"
#include "game/framework/FSMManager.h"
#include "tests/game/save/SaveTestSupport.h"

namespace game {
namespace {

using services::AdInfo;
using services::AdType;

// An advert layer the test drives by hand: it records the requests and raises whatever
// notifications the test asks for, in any order and as often as it likes.
class HandAdvertising final : public services::Advertising {
 public:
  void LoadBanner(services::BannerSize, services::BannerPosition, std::string_view, std::uint32_t) override { ++bannerLoads; }
  void ShowBanner(std::string_view) override { ++bannerShows; }
  void DestroyBanner(std::string_view) override { ++bannerDestroys; }
  void ShowInterstitial(std::string_view name, std::string_view) override { interstitials.emplace_back(name); }
  void ShowRewardedVideoAd(std::string_view name, std::string_view) override { videos.emplace_back(name); }
  bool IsRewardedVideoAdAvailable(std::string_view) const override { return available; }

  AdInfo Video(const std::string& name) const { return AdInfo{"", AdType::RewardedVideo, services::AdPlacementType::Default, name}; }
  void Rewarded(const std::string& name) { onRewardedVideoRewarded.Emit(Video(name), services::AdReward{"Reward", 1}); }
  void Closed(const std::string& name) { onRewardedVideoClosed.Emit(Video(name)); }
  void Failed(const std::string& name) { onRewardedVideoShowFailed.Emit(Video(name)); }

  bool available = true;
  int bannerLoads = 0, bannerShows = 0, bannerDestroys = 0;
  std::vector<std::string> interstitials;
  std::vector<std::string> videos;
};

// The shop as the advert controller sees it: whether no-ads is owned and whether it shows its offer.
class FakeShop final : public eng::Component, public IShop {
 public:
  bool IsInitialized() const override { return false; }
  bool IsSubscribed() const override { return false; }
  bool IsIAPTaken(const std::string&) const override { return false; }
  std::string GetBundlePrice(const std::string&) const override { return {}; }
  void TryToBuy(const std::string&) override {}
  void SetPendingStarterPackPopUp(const std::string&) override {}
  bool IsNoAdsBought() const override { return noAds; }
  bool TryToShowNoAdsPopup(std::function<void()> onClosed) override {
    ++offers;
    if (!canShow) return false;
    closeOffer = std::move(onClosed);
    return true;
  }
  bool noAds = false;
  bool canShow = true;
  int offers = 0;
  std::function<void()> closeOffer;
};

class AdManagerTest : public testing_support::SaveTest {
 protected:
  // A new run: the earlier controller and save store go first.
  void Install(const std::vector<std::string>& remote = {}) {
    if (manager) world.Destroy(manager->GetObject());
    Close();
    Frame();
    auto hand = std::make_unique<HandAdvertising>();
    ads = hand.get();
    servicesScope.reset();
    services = std::make_unique<services::Services>(
        std::make_unique<services::LocalRemoteConfig>(world, dir / "remote_config.json", remote, 0),
        std::make_unique<services::LocalAnalytics>(dir / "analytics.jsonl"), std::move(hand),
        std::make_unique<services::LocalStore>(world, std::vector<services::SimulatedProduct>{}, dir / "store.json", nullptr));
    servicesScope.emplace(*services);
    save = &Open();
    manager = &world.CreateObject("AdManager").AddComponent<AdManager>();
    Frame();
  }
  void Play() { FSMManager::onGamePhaseChanged.Emit(GamePhase::START_TRANSITION, GamePhase::GAME); }
  // Steps whole seconds of play; returns the seconds (from now) at which interstitials were asked for.
  std::vector<int> PlaySeconds(int seconds) {
    std::vector<int> at;
    for (int s = 1; s <= seconds; ++s) {
      const std::size_t before = ads->interstitials.size();
      Frames(10, 0.1f);
      if (ads->interstitials.size() > before) at.push_back(s);
    }
    return at;
  }

  HandAdvertising* ads = nullptr;
  SaveManager* save = nullptr;
  AdManager* manager = nullptr;
};

TEST_F(AdManagerTest, InterstitialsFollowTheTimerAndAreCounted) {
  std::vector<std::string> log;
  const int sink = eng::Log::AddSink([&](eng::LogLevel, std::string_view text) { log.emplace_back(text); });
  Install({"I_FIRST_INTERSTITIAL_SECONDS=30", "I_INTERSTITIAL_FREQUENCY_SECONDS=20"});
  EXPECT_EQ(ads->bannerLoads, 1);
  EXPECT_TRUE(PlaySeconds(5).empty()) << "nothing before play begins";
  Play();
  EXPECT_EQ(PlaySeconds(75), (std::vector<int>{30, 50, 70}));
  EXPECT_EQ(ads->interstitials, (std::vector<std::string>(3, "20s_Intersitial")));
  EXPECT_EQ(save->GetFSDisplayedCount(), 3);
  eng::Log::RemoveSink(sink);
  EXPECT_NE(std::find(log.begin(), log.end(), "[Morvel] Start fs delay = 30, fs delay = 20, fs delay after rv = 400"), log.end());
}

TEST_F(AdManagerTest, DefaultsAndTheSavedFlagChooseTheFirstWait) {
  struct Case {
    bool perInstall;
    bool alreadyDisplayed;
    int first;
  };
  // The saved flag only ever goes up, so the cases without it come first.
  for (const Case& c : {Case{true, false, 400}, Case{false, false, 400}, Case{true, true, 400}, Case{false, true, 180}}) {
    Install({std::string("B_INTERSTITIAL_TIMER_PERINSTALLS_VS_PERSESSIONS=") + (c.perInstall ? "true" : "false")});
    if (c.alreadyDisplayed) save->SetFSAlreadyDisplayed();
    Play();
    EXPECT_FLOAT_EQ(manager->GetRemainingTimeBeforeFS(), static_cast<float>(c.first)) << c.perInstall << c.alreadyDisplayed;
  }
}

TEST_F(AdManagerTest, APaidVideoPushesTheNextInterstitialAndResetFSDelayRaisesIt) {
  Install({"I_FIRST_INTERSTITIAL_SECONDS=100", "I_INTERSTITIAL_FREQUENCY_SECONDS=180"});
  Play();
  manager->ShowRV("RVUpgrade_Speed", [] {}, [] {});
  ads->Rewarded("RVUpgrade_Speed");
  EXPECT_FLOAT_EQ(manager->GetRemainingTimeBeforeFS(), 400);
  EXPECT_TRUE(save->IsFSAlreadyDisplayed());
  Install({"I_FIRST_INTERSTITIAL_SECONDS=500"});
  Play();
  manager->ShowRV("RVUpgrade_Speed", [] {}, [] {});
  ads->Rewarded("RVUpgrade_Speed");
  EXPECT_FLOAT_EQ(manager->GetRemainingTimeBeforeFS(), 500);

  Install({"I_FIRST_INTERSTITIAL_SECONDS=20"});
  Play();
  manager->ResetFSDelay();
  EXPECT_FLOAT_EQ(manager->GetRemainingTimeBeforeFS(), 180);
}

TEST_F(AdManagerTest, TheNoAdsOfferComesBeforeEveryNthInterstitial) {
  Install({"I_FIRST_INTERSTITIAL_SECONDS=10", "I_INTERSTITIAL_FREQUENCY_SECONDS=10"});
  FakeShop& shop = world.CreateObject("Shop").AddComponent<FakeShop>();
  manager->m_FSCountToPromptNoAdsPopup = 3;
  Play();
  PlaySeconds(10);  // count 0: the offer shows, the interstitial waits for it
  EXPECT_EQ(shop.offers, 1);
  EXPECT_TRUE(ads->interstitials.empty());
  PlaySeconds(30);
  EXPECT_TRUE(ads->interstitials.empty()) << "the timer waits while the offer is open";
  shop.closeOffer();
  EXPECT_EQ(ads->interstitials.size(), 1u);
  shop.canShow = false;  // the shop cannot show it: the interstitial comes at once
  PlaySeconds(30);
  EXPECT_EQ(shop.offers, 2);  // at count 3 only
  EXPECT_EQ(ads->interstitials.size(), 4u);
  EXPECT_EQ(save->GetFSDisplayedCount(), 4);

  shop.noAds = true;  // bought: the timer stops at once
  PlaySeconds(30);
  EXPECT_EQ(ads->interstitials.size(), 4u);
}

TEST_F(AdManagerTest, APromptIntervalOfZeroPromptsOnlyTheFirst) {
  Install({"I_FIRST_INTERSTITIAL_SECONDS=10", "I_INTERSTITIAL_FREQUENCY_SECONDS=10"});
  FakeShop& shop = world.CreateObject("Shop").AddComponent<FakeShop>();
  shop.canShow = false;
  manager->m_FSCountToPromptNoAdsPopup = 0;
  Play();
  PlaySeconds(40);
  EXPECT_EQ(shop.offers, 1);
  EXPECT_EQ(ads->interstitials.size(), 4u);
}

// The layer may repeat, reorder or invent notifications: each request pays at most once, and
// only its own answer pays it.
TEST_F(AdManagerTest, EachRequestPaysAtMostOnce) {
  Install();
  Play();
  int paidA = 0, failedA = 0, paidB = 0, failedB = 0;
  auto requestA = [&] { manager->ShowRV("A", [&] { ++paidA; }, [&] { ++failedA; }); };

  ads->Rewarded("A");  // answers no request
  EXPECT_EQ(paidA, 0);

  requestA();
  ads->Rewarded("A");
  ads->Rewarded("A");  // repeated
  ads->Closed("A");
  EXPECT_EQ(paidA, 1);

  requestA();
  ads->Closed("A");
  ads->Rewarded("A");  // "rewarded" after "closed" still pays
  EXPECT_EQ(paidA, 2);

  requestA();
  ads->Closed("A");  // closed early: neither action
  EXPECT_EQ(paidA, 2);
  EXPECT_EQ(failedA, 0);

  requestA();
  ads->Failed("A");
  ads->Failed("A");
  ads->Rewarded("A");
  EXPECT_EQ(failedA, 1);
  EXPECT_EQ(paidA, 2);

  // A second request while a video shows fails at once and never takes the first one's reward.
  requestA();
  manager->ShowRV("B", [&] { ++paidB; }, [&] { ++failedB; });
  EXPECT_EQ(failedB, 1);
  ads->Rewarded("A");
  EXPECT_EQ(paidA, 3);
  EXPECT_EQ(paidB, 0);
  EXPECT_EQ(ads->videos, (std::vector<std::string>{"A", "A", "A", "A", "A"}));
}

TEST_F(AdManagerTest, AnAnswerAfterASceneReloadRunsNothingAndTheControllerStays) {
  world.SetSceneSource([](std::string_view) { return std::make_unique<eng::FunctionScene>([](eng::World&) {}); });
  Install();
  Play();
  bool ran = false;
  manager->ShowRV("A", [&] { ran = true; }, [&] { ran = true; });
  ASSERT_TRUE(world.LoadScene("Game"));
  m_Holder = nullptr;  // the save store went with the scene
  Frame();
  ASSERT_EQ(AdManager::Instance(), manager) << "the controller outlives the scene";
  ads->Rewarded("A");
  ads->Failed("A");
  EXPECT_FALSE(ran);
}

TEST_F(AdManagerTest, AvailabilityIsAnnouncedOnlyWhenItChanges) {
  Install();
  std::vector<bool> heard;
  manager->onRewardedVideoAvailable.Connect([&](bool a) { heard.push_back(a); });
  Play();  // play begins: availability is asked afresh
  ads->available = false;
  ads->onRewardedVideoAvailabilityChanged.Emit(false, ads->Video(""));
  ads->onRewardedVideoAvailabilityChanged.Emit(false, ads->Video(""));
  ads->available = true;
  ads->onInterstitialShowFailed.Emit(ads->Video(""));
  EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(ads->bannerShows, 0);
  ads->onBannerLoaded.Emit(ads->Video(""));
  EXPECT_EQ(ads->bannerShows, 1);
}

}  // namespace
}  // namespace game
