/*
 * Drives the local advert back end with scripted screens and checks which notifications come out,
 * in what order and on which frame. The fixture's handlers write into the shared list heard, where
 * an entry ends in @ and a frame number. A test sets up an outcome, calls a show method and then
 * runs Frame(), because results are delivered by a frame and not inside the call. The last two
 * tests answer twice, late, or after the back end is destroyed, to show that a stale answer pays
 * nothing.
 */
#include "game/services/LocalAdvertising.h"

#include "ServicesTestSupport.h"
#include "game/services/ScriptedAdPresenter.h"

namespace game::services {
namespace {

class LocalAdvertisingTest : public testing_support::ServicesTest {
 protected:
  LocalAdvertisingTest() : presenter(std::make_shared<ScriptedAdPresenter>()), ads(world, presenter) {
    // Note(text) returns a callable, so the second pair of parentheses is what records the entry.
    ads.onBannerLoaded.Connect([this](const AdInfo&) { Note("banner loaded")(); });
    ads.onRewardedVideoRewarded.Connect([this](const AdInfo& i, const AdReward&) { Note("rewarded " + i.placementName)(); });
    ads.onRewardedVideoShowFailed.Connect([this](const AdInfo& i) { Note("show failed " + i.placementName)(); });
    ads.onRewardedVideoClosed.Connect([this](const AdInfo& i) { Note("closed " + i.placementName)(); });
    ads.onRewardedVideoAvailabilityChanged.Connect([this](bool a, const AdInfo&) { Note(a ? "available" : "unavailable")(); });
    ads.onInterstitialShowSucceeded.Connect([this](const AdInfo& i) { Note("interstitial shown " + i.placementName)(); });
    ads.onInterstitialShowFailed.Connect([this](const AdInfo& i) { Note("interstitial failed " + i.placementName)(); });
    // Running and clearing this frame leaves the tests an empty list at frame 1, so the first
    // result they can hear ends in @2.
    Frame();  // the first availability
    heard.clear();
  }

  // Must stay declared before ads: members are built in declaration order, and ads is constructed
  // from this pointer.
  std::shared_ptr<ScriptedAdPresenter> presenter;
  LocalAdvertising ads;
};

TEST_F(LocalAdvertisingTest, RewardedVideoOutcomesArriveOnALaterFrame) {
  struct Case {
    AdOutcome outcome;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {AdOutcome::Finished, {"rewarded RVHubUpgrade@F", "closed RVHubUpgrade@F"}},
      {AdOutcome::ClosedEarly, {"closed RVHubUpgrade@F"}},  // no payout: neither action may run
      {AdOutcome::Failed, {"show failed RVHubUpgrade@F"}},
  };
  for (const Case& c : cases) {
    heard.clear();
    presenter->QueueOutcome(c.outcome);
    ads.ShowRewardedVideoAd("RVHubUpgrade");
    EXPECT_TRUE(heard.empty()) << "nothing may arrive inside the call";
    const std::string frame = std::to_string(FrameNumber() + 1);
    // The first frame delivers the result. The second would bring out a repeated notification,
    // which the exact comparison below would catch.
    Frame();
    Frame();
    std::vector<std::string> expected;
    // Swaps the closing F for the frame number. A case uses two frames, so the entries end in @2,
    // then @4, then @6.
    for (std::string e : c.heard) expected.push_back(e.replace(e.size() - 1, 1, frame));
    EXPECT_EQ(heard, expected);
  }
  EXPECT_EQ(presenter->Requests().size(), 3u);
  EXPECT_EQ(presenter->Requests()[0].type, AdType::RewardedVideo);
}

TEST_F(LocalAdvertisingTest, OneAdvertAtATimeAndAvailabilityFollowsTheScreen) {
  // While holding, the presenter keeps the advert on screen until Complete() is called.
  presenter->SetHolding(true);
  EXPECT_TRUE(ads.IsRewardedVideoAdAvailable());
  ads.ShowRewardedVideoAd("SellEverything");
  EXPECT_FALSE(ads.IsRewardedVideoAdAvailable());
  ads.ShowRewardedVideoAd("RVMachineUpgrade");  // while the first still shows
  ads.ShowInterstitial("180s_Intersitial");
  Frame();
  EXPECT_EQ(heard, (std::vector<std::string>{"unavailable@2", "show failed RVMachineUpgrade@2",
                                             "interstitial failed 180s_Intersitial@2"}));
  heard.clear();
  for (int i = 0; i < 10; ++i) Frame();  // the player watches
  EXPECT_TRUE(heard.empty());
  // The ten frames after @2 end at frame 12, so this outcome is heard at @13: the reward first,
  // then the close, then availability.
  ASSERT_TRUE(presenter->Complete(AdOutcome::Finished));
  Frame();
  EXPECT_EQ(heard, (std::vector<std::string>{"rewarded SellEverything@13", "closed SellEverything@13", "available@13"}));
  EXPECT_TRUE(ads.IsRewardedVideoAdAvailable());
}

TEST_F(LocalAdvertisingTest, InterstitialsBannerAndNoFill) {
  // An interstitial closed early still counts as shown; leaving early matters only for the payout
  // of a rewarded video.
  presenter->QueueOutcome(AdOutcome::ClosedEarly);
  ads.ShowInterstitial("400s_Intersitial");
  ads.LoadBanner(BannerSize::BANNER, BannerPosition::BOTTOM);
  Frame();
  EXPECT_EQ(heard, (std::vector<std::string>{"interstitial shown 400s_Intersitial@2", "banner loaded@2"}));
  EXPECT_FALSE(presenter->BannerVisible());
  ads.ShowBanner();
  EXPECT_TRUE(presenter->BannerVisible());
  ads.DestroyBanner();
  EXPECT_FALSE(presenter->BannerVisible());

  heard.clear();
  // Losing fill is itself announced as a change of availability, ahead of the two failures.
  ads.SetFillAvailable(false);
  ads.ShowRewardedVideoAd("HUBWorkerHouse");
  ads.ShowInterstitial("180s_Intersitial");
  Frame();
  EXPECT_EQ(heard, (std::vector<std::string>{"unavailable@3", "show failed HUBWorkerHouse@3",
                                             "interstitial failed 180s_Intersitial@3"}));
  // The single request is the first interstitial; loading and showing the banner added none.
  EXPECT_EQ(presenter->Requests().size(), 1u);  // nothing was put on screen without fill
}

// A screen that keeps every advert's end callback, so a test can answer twice or late.
class KeepingPresenter final : public AdPresenter {
 public:
  void Present(const AdRequest&, std::function<void(AdOutcome)> done) override { ends.push_back(std::move(done)); }
  void SetBannerVisible(bool) override {}
  std::vector<std::function<void(AdOutcome)>> ends;
};

TEST_F(LocalAdvertisingTest, EachShownVideoPaysAtMostOnce) {
  auto screen = std::make_shared<KeepingPresenter>();
  LocalAdvertising once(world, screen);
  int rewarded = 0;
  once.onRewardedVideoRewarded.Connect([&](const AdInfo& info, const AdReward&) {
    ++rewarded;
    EXPECT_EQ(info.placementName, "RVUpgrade_Bag");
  });
  once.ShowRewardedVideoAd("RVUpgrade_Bag");
  screen->ends[0](AdOutcome::Finished);
  screen->ends[0](AdOutcome::Finished);  // told twice
  Frame();
  once.ShowRewardedVideoAd("RVUpgrade_Speed");
  // ends[0] belongs to the first video. Were it taken as the answer for the second, rewarded would
  // reach 2 and Showing() would be false.
  screen->ends[0](AdOutcome::Finished);  // a late answer while another video shows
  Frame();
  EXPECT_EQ(rewarded, 1);
  EXPECT_TRUE(once.Showing());  // the second video is still on screen
}

TEST_F(LocalAdvertisingTest, ResultsOfAGoneBackEndAreDropped) {
  auto held = std::make_shared<ScriptedAdPresenter>();
  held->SetHolding(true);
  int rewarded = 0;
  {
    LocalAdvertising shortLived(world, held);
    shortLived.onRewardedVideoRewarded.Connect([&](const AdInfo&, const AdReward&) { ++rewarded; });
    shortLived.ShowRewardedVideoAd("PermaChoice_Bag");
  }
  // The presenter outlives the back end and may still hold its callback. The counter lives outside
  // the block, so a late payout would be seen.
  held->Complete(AdOutcome::Finished);  // the screen closes after the back end is gone
  Frame();
  EXPECT_EQ(rewarded, 0);
}

}  // namespace
}  // namespace game::services
