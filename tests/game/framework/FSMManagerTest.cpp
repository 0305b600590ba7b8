/*
 * Drives FSMManager through phase changes and checks what subscribers hear, in which order, and
 * when the launch from INITIALIZE to LOADING happens. A PhaseListener component records the
 * announcements of the static onGamePhaseChanged signal, which exists apart from any manager, so a
 * listener can be added before the managers. The launch tests differ in whether the remote
 * configuration is ready before the manager's first frame.
 */
#include "game/framework/FSMManager.h"

#include "engine/core/Log.h"
#include "engine/data/JsonScene.h"
#include "game/save/SaveManager.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

using Phase = GamePhase;

// Records every announcement as "OLD>NEW" and what CurrentPhase said during it.
struct PhaseListener : eng::Component {
  // One entry per announcement, in order; a change to the same phase is recorded too.
  std::vector<std::string> heard;
  // Matches heard index by index as long as an FSMManager exists during the announcement; without
  // one, nothing is added here.
  std::vector<Phase> currentDuring;
  void OnCreate() override {
    FSMManager::onGamePhaseChanged.Connect(*this, [this](Phase oldPhase, Phase newPhase) {
      heard.push_back(GamePhaseName(oldPhase) + ">" + GamePhaseName(newPhase));
      if (FSMManager* fsm = FSMManager::Instance()) currentDuring.push_back(fsm->CurrentPhase);
    });
  }
};

class FSMManagerTest : public testing_support::GameTest {
 protected:
  // Creates the save manager first, on the same object, because the launch migrates the save.
  FSMManager& AddManagers() {
    eng::Object& game = world.CreateObject("Game");
    game.AddComponent<SaveManager>();
    return game.AddComponent<FSMManager>();
  }
  PhaseListener& AddListener() { return world.CreateObject("Listener").AddComponent<PhaseListener>(); }
};

// The phase is announced before CurrentPhase is assigned, so a handler that needs the new phase
// must take it from its argument. The repeated GAME shows that an equal phase is announced again.
// No frame runs, so the three calls are the only source of announcements.
TEST_F(FSMManagerTest, HandlersReadTheOldPhaseAndThereIsNoGuard) {
  FSMManager& fsm = AddManagers();
  PhaseListener& listener = AddListener();
  fsm.ChangePhase(Phase::GAME);
  fsm.ChangePhase(Phase::GAME);
  fsm.ChangePhase(Phase::WAITING_TO_LAUNCH);
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"INITIALIZE>GAME", "GAME>GAME", "GAME>WAITING_TO_LAUNCH"}));
  EXPECT_EQ(listener.currentDuring, (std::vector<Phase>{Phase::INITIALIZE, Phase::GAME, Phase::GAME}));
  EXPECT_EQ(fsm.CurrentPhase, Phase::WAITING_TO_LAUNCH);
}

TEST_F(FSMManagerTest, ConfigurationReadyAtStartLaunchesWithoutAnnouncingInitialize) {
  InstallServices();
  // Runs before the managers exist, so the configuration is already ready when FSMManager starts.
  Frame();  // the remote configuration reports ready
  ASSERT_TRUE(services->Remote().Initialized());
  eng::LogCapture log;
  PhaseListener& listener = AddListener();
  FSMManager& fsm = AddManagers();
  Frame();
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"INITIALIZE>LOADING"}));
  EXPECT_EQ(fsm.CurrentPhase, Phase::LOADING);
  EXPECT_TRUE(log.Contains("MorvelCompact is initalized", eng::LogLevel::Message));
  // Launch migrated the save first: the fresh install wrote its version.
  EXPECT_TRUE(log.Contains("[ManageVersions] Fresh install detected, no migration needed here", eng::LogLevel::Message));
  // 1.5.0 is the app version that GameTest gives the device; the empty default would show if
  // nothing had been written.
  EXPECT_EQ(SaveManager::Instance()->LoadFromCache<std::string>("VersionText", "", *SaveManager::Instance()->PlayerFileSettings()),
            "1.5.0");
}

TEST_F(FSMManagerTest, WaitsInInitializeUntilTheConfigurationIsReadyThenLaunchesOnce) {
  InstallServices({}, /*framesUntilReady=*/3);
  eng::LogCapture log;
  PhaseListener& listener = AddListener();
  FSMManager& fsm = AddManagers();
  Frame();
  // Waiting is itself announced, as a change from INITIALIZE to INITIALIZE.
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"INITIALIZE>INITIALIZE"}));
  EXPECT_TRUE(log.Contains("MorvelCompact is not initalized, waiting", eng::LogLevel::Message));
  // Makes four frames in total, enough for the configuration that reports ready after three.
  Frames(3);
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"INITIALIZE>INITIALIZE", "INITIALIZE>LOADING"}));
  EXPECT_TRUE(log.Contains("MorvelCompact is now initalized after waiting", eng::LogLevel::Message));
  EXPECT_EQ(fsm.CurrentPhase, Phase::LOADING);
  // Unsubscribed: another ready notification launches nothing.
  services->Remote().onInitialized.Emit();
  // A second launch would have added a third entry.
  EXPECT_EQ(listener.heard.size(), 2u);
}

TEST_F(FSMManagerTest, StaticNotificationKeepsSubscribersAcrossSceneReloadsAndDropsDestroyedOnes) {
  world.SetSceneSource([](std::string_view name) -> std::unique_ptr<eng::SceneRecipe> {
    if (name != "Game") return nullptr;
    return eng::JsonScene::FromText(nullptr, "Game.json", R"({"objects": [{"name": "Managers",
        "components": [{"type": "SaveManager"}, {"type": "FSMManager"}]}]})");
  });
  ASSERT_TRUE(world.LoadScene("Game"));
  eng::Object& kept = world.CreateObject("Kept");
  // Has to precede the second load, which destroys the objects not marked this way.
  world.KeepAcrossLoads(kept);
  PhaseListener& survivor = kept.AddComponent<PhaseListener>();
  // A Ref turns false when its component is destroyed, so it can be tested after the load where a
  // plain reference would dangle.
  eng::Ref<PhaseListener> sceneListener(AddListener());

  FSMManager::Instance()->ChangePhase(Phase::META_VIEW);
  ASSERT_TRUE(world.LoadScene("Game"));  // the scene is built again from scratch
  EXPECT_FALSE(sceneListener);
  FSMManager* fresh = FSMManager::Instance();
  ASSERT_NE(fresh, nullptr);
  fresh->ChangePhase(Phase::LOADING);
  // The second entry starts from INITIALIZE, not META_VIEW, because the reload made a new manager
  // with its own CurrentPhase.
  EXPECT_EQ(survivor.heard, (std::vector<std::string>{"INITIALIZE>META_VIEW", "INITIALIZE>LOADING"}));
  // The survivor alone is left: destroying the scene's listener also removed its connection.
  EXPECT_EQ(FSMManager::onGamePhaseChanged.ListenerCount(), 1u);
}

}  // namespace
}  // namespace game
