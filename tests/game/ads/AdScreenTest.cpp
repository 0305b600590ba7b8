/*
 * Runs adverts on an advert screen and checks what the request's callback reports and whether play
 * is paused. The fixture gives the screen short countdowns, Show sends a request through the
 * presenter, and the frames run afterwards move the countdown on until the callback fills in the
 * outcome. Sixty frames count as one second.
 */
#include "game/ads/AdScreen.h"

#include <optional>

#include "engine/core/Time.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

using services::AdOutcome;
using services::AdRequest;
using services::AdType;

// The advert screen's rules, without its looks: play stands still while an advert shows, a
// rewarded video pays only when its countdown has run out, closing it early pays nothing.
class AdScreenTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    screen = &world.CreateObject("AdScreen").AddComponent<AdScreen>();
    screen->m_RewardedDuration = 5;
    screen->m_InterstitialDuration = 3;
    Frame();
  }
  void Show(AdType _Type) {
    // Cleared first, so that an empty outcome means this advert has not reported yet. Without it
    // the result of an earlier advert would pass for the new one.
    outcome.reset();
    presenter.Present(AdRequest{_Type, "RVChestWood"}, [this](AdOutcome _Outcome) { outcome = _Outcome; });
  }

  AdScreen* screen = nullptr;
  ScreenAdPresenter presenter;
  std::optional<AdOutcome> outcome;
};

TEST_F(AdScreenTest, PlayPausesAndOnlyAVideoWatchedToTheEndIsFinished) {
  Show(AdType::RewardedVideo);
  EXPECT_TRUE(screen->IsShowing());
  EXPECT_FLOAT_EQ(world.GetTime().Scale(), 0) << "play stands still behind the advert";
  Frames(60 * 2);
  screen->OnCloseButton();
  EXPECT_EQ(outcome, AdOutcome::ClosedEarly);
  EXPECT_FLOAT_EQ(world.GetTime().Scale(), 1);

  Show(AdType::RewardedVideo);
  Frames(60 * 4);
  EXPECT_FALSE(outcome) << "4 s of a 5 s countdown";
  // 240 + 62 = 302 frames, just past the 300 of the 5 s countdown.
  Frames(60 + 2);
  EXPECT_EQ(outcome, AdOutcome::Finished);
  EXPECT_FALSE(screen->IsShowing());
  EXPECT_FLOAT_EQ(world.GetTime().Scale(), 1);
}

TEST_F(AdScreenTest, OneAdvertAtATimeAndNoScreenMeansFailure) {
  Show(AdType::Interstitial);
  std::optional<AdOutcome> second;
  // Its own variable keeps the refusal apart from the running advert, which must still finish
  // undisturbed.
  presenter.Present(AdRequest{AdType::RewardedVideo, "Other"}, [&](AdOutcome _Outcome) { second = _Outcome; });
  EXPECT_EQ(second, AdOutcome::Failed);
  Frames(60 * 3 + 2);
  EXPECT_EQ(outcome, AdOutcome::Finished);

  world.Destroy(screen->GetObject());
  Frame();
  Show(AdType::RewardedVideo);
  EXPECT_EQ(outcome, AdOutcome::Failed);
}

}  // namespace
}  // namespace game
