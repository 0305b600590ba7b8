// The shipped boot and game scenes, run headless: the loading bar and the held-back activation of
// the game scene, the settings menu and its stored switches, the rating request, the main menu's
// goal lines and the developers' panel.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/DataLibrary.h"
#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdScreen.h"
#include "game/framework/DebugView.h"
#include "engine/device/Device.h"
#include "game/framework/FSMManager.h"
#include "game/framework/FrameProfiler.h"
#include "game/framework/GameManager.h"
#include "game/framework/LoadingScreen.h"
#include "game/framework/LoadingView.h"
#include "game/framework/MainMenuView.h"
#include "game/framework/RatePopUpView.h"
#include "game/framework/SettingsView.h"
#include "game/player/Player.h"
#include "game/save/SaveManager.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

class GameScenesTest : public testing_support::GameTest {
 protected:
  GameScenesTest() {
    EXPECT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << data.Errors().ToString();
    data.Install(world);
    eng::Input::Of(world);
    eng::ui::UiSystem::Of(world);
    InstallServices();
  }

  // Runs frames until the phase is reached; false after `limit` frames.
  bool RunUntil(GamePhase phase, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (FSMManager* fsm = FSMManager::Instance(); fsm && fsm->CurrentPhase == phase) return true;
      Frame();
    }
    return false;
  }

  eng::DataLibrary data;
};

TEST(LoadingScreenRule, TheBarMovesTowardsTheLoaderProgressByTheFrameTime) {
  struct Case {
    float p, loader, dt, expected;
  };
  const Case cases[] = {
      {0, 0, 0.1f, 0.01f},       // towards 0 + 0.1
      {0, 0.9f, 0.5f, 0.5f},     // half way to 1
      {0.5f, 0.9f, 2.f, 1.f},    // a long frame lands on the target, never beyond
      {0.2f, 0.9f, 0, 0.2f},     // a paused frame moves nothing
  };
  for (const Case& c : cases) EXPECT_NEAR(LoadingScreen::NextProgression(c.p, c.loader, c.dt), c.expected, 1e-5f);
}

TEST_F(GameScenesTest, BootShowsTheBarAndLetsTheGameSceneInOnlyWhenTheBarIsFull) {
  ASSERT_TRUE(world.LoadScene("Boot"));
  Frame();
  LoadingView* view = LoadingView::Instance();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->IsVisible());
  float last = 0;
  int frames = 0;
  while (world.SceneName() == "Boot" && frames++ < 5000) {
    if (LoadingView* v = LoadingView::Instance()) {
      EXPECT_GE(v->GetProgression(), last);
      last = v->GetProgression();
    }
    Frame();
  }
  EXPECT_EQ(world.SceneName(), "Game");
  EXPECT_EQ(last, 1.f) << "the game scene came in before the bar was full";
  EXPECT_GT(frames, 60 * 3) << "one second before loading, about three of bar, one after";
  // From the switch on, every frame shows the full bar or the planet, never an empty scene.
  int shownBoth = 0;
  for (int i = 0; i < 600 && FSMManager::Instance() && FSMManager::Instance()->CurrentPhase != GamePhase::GAME; ++i) {
    LoadingView* v = LoadingView::Instance();
    const bool bar = v && v->IsVisible() && v->GetObject().ActiveInHierarchy() && v->GetProgression() == 1.f;
    const bool planet = world.Find("Planet_Aurora") != nullptr;
    EXPECT_TRUE(bar || planet) << "frame " << i << " after the switch shows neither the bar nor the planet";
    shownBoth += bar && planet ? 1 : 0;
    Frame();
  }
  // The planet's objects are made in one frame and first drawn in the next: the bar covers that one.
  EXPECT_EQ(shownBoth, 1) << "the bar stays over the planet after its first drawn frame";
  EXPECT_EQ(LoadingView::Instance(), nullptr) << "the loading screen is gone once the planet shows";
  EXPECT_TRUE(RunUntil(GamePhase::GAME));
  SaveManager* save = SaveManager::Instance();
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->GetLevelName(), "Planet_Aurora");
  EXPECT_TRUE(save->IsGameplayStarted());
}

TEST_F(GameScenesTest, TheSettingsMenuStoresSoundAndVibrationInTheSave) {
  ASSERT_TRUE(world.LoadScene("Game"));
  ASSERT_TRUE(RunUntil(GamePhase::GAME));
  SettingsView* settings = SettingsView::Instance();
  ASSERT_NE(settings, nullptr);
  Frames(30);
  EXPECT_TRUE(settings->IsVisible());
  eng::Object* menu = settings->m_MenuContainer.Get();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->ActiveSelf());
  EXPECT_FALSE(settings->m_RestorePurchaseButton->ActiveSelf());
  settings->m_SettingsButton->Click();
  EXPECT_TRUE(menu->ActiveSelf());
  settings->m_SoundButton->Click();
  settings->m_VibrationButton->Click();
  SaveManager* save = SaveManager::Instance();
  EXPECT_FALSE(save->IsSoundEnabled());
  EXPECT_FALSE(save->IsVibrationEnabled());
  EXPECT_EQ(settings->m_SoundImage->GetSprite(), "SoundOff");
  EXPECT_EQ(settings->m_VibrationImage->GetSprite(), "VibrationOff");
  settings->m_VibrationButton->Click();
  EXPECT_TRUE(save->IsVibrationEnabled());
  settings->m_SettingsButton->Click();
  EXPECT_FALSE(menu->ActiveSelf());

  // The next planet's scene shows the stored switches.
  ASSERT_TRUE(world.LoadScene("Game"));
  Frame();
  settings = SettingsView::Instance();
  EXPECT_EQ(settings->m_SoundImage->GetSprite(), "SoundOff");
  EXPECT_EQ(settings->m_VibrationImage->GetSprite(), "Vibration");
}

TEST_F(GameScenesTest, TheRatingRequestShowsOncePerSave) {
  ASSERT_TRUE(world.LoadScene("Game"));
  GameManager* game = GameManager::Instance();
  ASSERT_NE(game, nullptr);
  game->m_RateDelay = 2;
  ASSERT_TRUE(RunUntil(GamePhase::GAME));
  RatePopUpView* rate = RatePopUpView::Instance();
  ASSERT_NE(rate, nullptr);
  EXPECT_FALSE(rate->IsVisible());
  Frames(130);
  EXPECT_TRUE(rate->IsVisible());
  Frames(30);
  rate->m_NotNowButton->Click();
  Frames(30);
  EXPECT_FALSE(rate->IsVisible());
  EXPECT_FALSE(rate->GetObject().ActiveSelf());
  EXPECT_TRUE(SaveManager::Instance()->HasRatingPopupAlreadyBeenSeen());

  // A later scene with the same save never asks again.
  ASSERT_TRUE(world.LoadScene("Game"));
  GameManager::Instance()->m_RateDelay = 2;
  ASSERT_TRUE(RunUntil(GamePhase::GAME));
  Frames(200);
  EXPECT_FALSE(RatePopUpView::Instance()->IsVisible());
}

// Escape on a desktop: the pop-up on top closes as its close button would (not while it still fades
// in); with nothing to close the settings menu opens, and the next Escape closes it.
TEST_F(GameScenesTest, EscapeClosesTheTopViewElseOpensTheSettings) {
  ASSERT_TRUE(world.LoadScene("Game"));
  GameManager::Instance()->m_RateDelay = 3;
  ASSERT_TRUE(RunUntil(GamePhase::GAME));
  Frames(30);
  SettingsView* settings = SettingsView::Instance();
  RatePopUpView* rate = RatePopUpView::Instance();
  ASSERT_TRUE(settings && rate);
  auto escape = [&] {
    eng::Input::Of(world).QueueKey(eng::keys::Escape, true);
    Frame();
    eng::Input::Of(world).QueueKey(eng::keys::Escape, false);
    Frame();
  };
  ASSERT_FALSE(rate->IsVisible());
  escape();
  EXPECT_TRUE(settings->IsMenuOpened()) << "nothing to close: the settings open";
  escape();
  EXPECT_FALSE(settings->IsMenuOpened()) << "the second Escape closes them";

  for (int i = 0; i < 200 && !rate->IsVisible(); ++i) Frame();
  ASSERT_TRUE(rate->IsVisible());
  escape();
  EXPECT_TRUE(rate->IsVisible()) << "a view still fading in takes no taps, and no Escape";
  EXPECT_FALSE(settings->IsMenuOpened()) << "the settings are not on top";
  Frames(30);
  const int notNow = rate->m_NotNowButton->ClickCount();
  escape();
  EXPECT_EQ(rate->m_NotNowButton->ClickCount(), notNow + 1) << "Escape is the pop-up's close button";
  EXPECT_FALSE(settings->IsMenuOpened());
  Frames(30);
  EXPECT_FALSE(rate->IsVisible());
  EXPECT_TRUE(SaveManager::Instance()->HasRatingPopupAlreadyBeenSeen());
  escape();
  EXPECT_TRUE(settings->IsMenuOpened()) << "the pop-up gone, the settings are on top again";
}

// Escape while an advert shows is its close button (closing early pays nothing) and reaches no view
// under it: the settings stay shut.
TEST_F(GameScenesTest, EscapeDuringAnAdvertClosesItAndNothingElse) {
  ASSERT_TRUE(world.LoadScene("Game"));
  ASSERT_TRUE(RunUntil(GamePhase::GAME));
  Frames(30);
  AdScreen* screen = AdScreen::Current();
  ASSERT_NE(screen, nullptr) << "the advert controller's template holds the screen";
  std::optional<services::AdOutcome> outcome;
  screen->Present({services::AdType::RewardedVideo, "RVChestWood"}, [&](services::AdOutcome _Outcome) { outcome = _Outcome; });
  Frames(30);
  eng::Input::Of(world).QueueKey(eng::keys::Escape, true);
  Frame();
  eng::Input::Of(world).QueueKey(eng::keys::Escape, false);
  Frame();
  EXPECT_EQ(outcome, services::AdOutcome::ClosedEarly);
  EXPECT_FALSE(screen->IsShowing());
  EXPECT_FALSE(SettingsView::Instance()->IsMenuOpened()) << "the key went to the advert only";
  EXPECT_FLOAT_EQ(world.GetTime().Scale(), 1) << "play goes on";
}

// On planet 1, holding the right arrow for two seconds walks the astronaut to the right at full
// speed (the camera looks along +z, so the screen's right is +x), and letting go stops him.
TEST_F(GameScenesTest, HoldingTheRightArrowWalksTheAstronautRight) {
  ASSERT_TRUE(world.LoadScene("Game"));
  ASSERT_TRUE(RunUntil(GamePhase::GAME));
  Frames(30);
  Player* player = Player::Instance();
  ASSERT_NE(player, nullptr);
  const glm::vec3 start = player->GetTransform().Position();
  eng::Input::Of(world).QueueKey(eng::keys::Right, true);
  Frames(120);
  EXPECT_EQ(player->GetState(), Player::State::RUN);
  eng::Input::Of(world).QueueKey(eng::keys::Right, false);
  Frames(5);
  const glm::vec3 moved = player->GetTransform().Position() - start;
  // A key is a full tilt: two seconds at the walking speed (less the first steps' turn).
  EXPECT_GT(moved.x, 0.9f * 2 * player->m_Speed) << "two seconds of the right arrow";
  EXPECT_LT(std::abs(moved.z), 0.25f * moved.x) << "to the right, not up or down the screen";
  EXPECT_NE(player->GetState(), Player::State::RUN) << "letting go stops him";
}

TEST_F(GameScenesTest, TheMainMenuSaysHowManyAstronautsToSave) {
  ASSERT_TRUE(world.LoadScene("Game"));
  Frame();
  MainMenuView& menu = *MainMenuView::Instance();
  const std::pair<int, const char*> cases[] = {{1, "Save 1 Astronaut"}, {2, "Save 2 Astronauts"}, {5, "Save 5 Astronauts"}};
  for (auto [count, text] : cases) {
    menu.EnableSaveGoal(true, count);
    EXPECT_EQ(menu.m_SaveGoalText->GetText(), text);
  }
  menu.EnableSaveGoal(false, 0);
  EXPECT_FALSE(menu.m_SaveGoalContainer->ActiveSelf());
  eng::LogCapture log;
  menu.Show(4);
  EXPECT_EQ(menu.m_LevelText->GetText(), "LEVEL 4");
  EXPECT_TRUE(log.Contains("[Morvel] Check display play button status : 2", eng::LogLevel::Message));
  EXPECT_TRUE(menu.m_PlayButton->GetObject().ActiveSelf());
}

TEST_F(GameScenesTest, TheMainMenuPhaseShowsThePlanetAndPlayStartsIt) {
  ASSERT_TRUE(world.LoadScene("Game"));
  ASSERT_TRUE(RunUntil(GamePhase::GAME));
  FSMManager& fsm = *FSMManager::Instance();
  fsm.ChangePhase(GamePhase::MAIN_MENU);
  Frames(30);
  MainMenuView& menu = *MainMenuView::Instance();
  EXPECT_TRUE(menu.IsVisible());
  EXPECT_EQ(menu.m_PlanetName->GetText(), "Aurora");
  EXPECT_EQ(menu.m_LevelText->GetText(), "LEVEL 1");
  EXPECT_TRUE(menu.m_EscapeGoalContainer->ActiveSelf());
  EXPECT_TRUE(menu.m_SaveGoalContainer->ActiveSelf()) << "the planet's workers are a goal";
  EXPECT_EQ(menu.m_SaveGoalText->GetText(), "Save 4 Astronauts");  // two rescued workers and two HUB workers
  menu.m_PlayButton->Click();
  EXPECT_EQ(fsm.CurrentPhase, GamePhase::START_TRANSITION);
  EXPECT_FALSE(menu.IsVisible());
  EXPECT_TRUE(RunUntil(GamePhase::GAME, 200));
}

TEST_F(GameScenesTest, TheMainMenuStartsByItselfWhenTheRemoteConfigurationSaysSo) {
  InstallServices({"I_SPLASHSCREEN_DISPLAY_PLAYBUTTON=1"});
  ASSERT_TRUE(world.LoadScene("Game"));
  ASSERT_TRUE(RunUntil(GamePhase::GAME));
  FSMManager& fsm = *FSMManager::Instance();
  fsm.ChangePhase(GamePhase::MAIN_MENU);
  EXPECT_FALSE(MainMenuView::Instance()->m_PlayButton->GetObject().ActiveSelf());
  Frames(85);
  EXPECT_EQ(fsm.CurrentPhase, GamePhase::MAIN_MENU) << "not before 1.5 seconds";
  Frames(10);
  EXPECT_EQ(fsm.CurrentPhase, GamePhase::START_TRANSITION);
}

TEST_F(GameScenesTest, TheDevelopersPanelShowsOnlyInDebugBuildsAndRecordsFrames) {
  ASSERT_TRUE(world.LoadScene("Game"));
  Frame();
  DebugView* debug = DebugView::Instance();
  ASSERT_NE(debug, nullptr);
  eng::Input::Of(world).QueueKey(DebugView::c_ToggleKey, true);
  Frame();
  EXPECT_EQ(debug->IsVisible(), DebugView::c_Reachable);
  debug->Show();
  EXPECT_EQ(debug->IsVisible(), DebugView::c_Reachable);

  // The profiler records one line per frame into "mylog" of the temporary folder until stopped.
  debug->OnProfilerStartButton();
  Frames(10);
  debug->OnProfilerEndButton();
  Frames(5);
  const auto log = eng::device::Device::Current().TempDir() / "mylog";
  std::ifstream in(log);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  EXPECT_EQ(lines, 10);
  // It stops by itself at its size cap.
  FrameProfiler& profiler = FrameProfiler::Of(world);
  ASSERT_TRUE(profiler.Start(log, 100));
  Frames(20);
  EXPECT_FALSE(profiler.IsRunning());
  EXPECT_LE(profiler.BytesWritten(), 100u);
  EXPECT_GT(profiler.BytesWritten(), 0u);
}

}  // namespace
}  // namespace game
