// The analytics door: the events and log lines of each operation, the carried-resource report
// every 15 seconds, the phase events, and resource events kept to the first planet.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/framework/FSMManager.h"
#include "game/economy/upgrades/LevelUpgradeData.h"
#include "game/economy/upgrades/UpgradeData.h"
#include "game/framework/feedback/tracking/TrackerManager.h"
#include "tests/game/player/PlayerStackTestSupport.h"

namespace game {
namespace {

// Results are judged by the lines that reach analytics.jsonl in the test's folder, so the tests
// cover the whole way from a call or signal to the written event.
class TrackerManagerTest : public testing_support::PlayerStackTest {
 protected:
  // The save on planet `_Planet`, the stack, the tracker, and the phases up to GAME.
  void Start(int _Planet) {
    InstallServices();
    // Each finished planet is one session of the save store.
    for (int i = 1; i < _Planet; ++i) {
      // For planet 3 the loop runs twice, each time opening the save, moving one level on and
      // closing it. For planet 1 it does not run at all. It has to finish before Build, which sets
      // up the stack on the planet reached.
      Open().GoToNextLevel();
      Close();
    }
    Build();
    {
      // The inner block closes the batch before the phases are emitted. The tracker's hooks have
      // then run and it is listening, otherwise it would miss the step to MAIN_MENU that
      // PhasesAndPausesAreReported counts.
      eng::World::CreationBatch batch(world);
      tracker = &world.CreateObject("Tracker").AddComponent<TrackerManager>();
    }
    FSMManager::onGamePhaseChanged.Emit(GamePhase::INITIALIZE, GamePhase::LOADING);
    FSMManager::onGamePhaseChanged.Emit(GamePhase::LOADING, GamePhase::MAIN_MENU);
  }
  // Kept apart from Start so that a test can act before play begins and choose the moment at which
  // the report clock starts.
  void EnterGame() { FSMManager::onGamePhaseChanged.Emit(GamePhase::MAIN_MENU, GamePhase::GAME); }
  ~TrackerManagerTest() override { world.Shutdown(); }

  // The analytics lines written so far.
  std::vector<nlohmann::json> Events() const {
    // The file is read from the start on each call, so results add up over a test and later counts
    // include earlier events. A missing file gives an empty list, and a line that is not valid
    // JSON throws and fails the test.
    std::vector<nlohmann::json> out;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  // Keeps the order of writing, which the tests rely on when they index the result. Each line must
  // have an "event" field.
  std::vector<nlohmann::json> EventsNamed(const std::string& _Event) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : Events())
      if (e["event"] == _Event) out.push_back(e);
    return out;
  }

  TrackerManager* tracker = nullptr;
};

TEST_F(TrackerManagerTest, EachOperationLogsItsLineAndSendsItsEvent) {
  // Planet 3 shows up again below as "Level_3" in the checkpoint's name.
  Start(3);
  eng::LogCapture log;
  // The mission index counts from 0: the log line shows 5 as passed, while the event carries 5 + 1
  // = 6.
  tracker->SendStartMissionEvent(5);
  tracker->SendEndMissionEvent();
  tracker->SendCheckpointEvent("Bridge_A");
  tracker->SendIAPPopupPromptEvent("StarterPack", "Bubble_3");
  tracker->SendIAPBoughtEvent("NoAds", "Shop");
  tracker->SendTouchGoalPanCam();
  tracker->SendUpgradeEvent("Speed", "Money", 4);
  tracker->SuggestRV("RV_Sell");
  for (const char* line :
       {"[Tracking] Send start progression event : Index = 5", "[Tracking] Send end progression event",
        "[Tracking] Send checkpoint event Bridge_A", "[Tracking] Send IAP popup prompt event StarterPack",
        "[Tracking] Send IAP bought event NoAds", "[Tracking] Send touch goal pan cam event",
        "[Tracking] Send upgrade event Speed", "[Tracking] Suggest RV RV_Sell"})
    EXPECT_TRUE(log.Contains(line, eng::LogLevel::Message)) << line;

  const auto started = EventsNamed("LevelStarted");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0]["levelId"], 6) << "the sixth mission of the game";
  EXPECT_EQ(EventsNamed("LevelCompleted").size(), 1u);
  std::vector<std::string> design;
  for (const auto& e : EventsNamed("DesignEvent")) {
    design.push_back(e["name"]);
    EXPECT_EQ(e["value"], 0);
  }
  // Five of the eight calls become design events, in calling order; mission start, mission end and
  // the suggested video have event types of their own. The names also keep the second argument,
  // such as "Bubble_3", which the expected log lines leave out.
  EXPECT_EQ(design, (std::vector<std::string>{"Checkpoint:Level_3:Bridge_A", "IAP:PopupPrompt:StarterPack:Bubble_3",
                                              "IAP:Bought:NoAds:Shop", "Goal:UsedPanCam", "Upgrade:Speed:Money:4"}));
  const auto suggested = EventsNamed("SuggestedRewardedAd");
  ASSERT_EQ(suggested.size(), 1u);
  EXPECT_EQ(suggested[0]["placement"], "RV_Sell");
  EXPECT_EQ(suggested[0]["placementType"], "Default");
}

TEST_F(TrackerManagerTest, FromTheSecondPlanetOnNoResourceEventIsSentOrLogged) {
  Start(2);
  EnterGame();
  eng::LogCapture log;
  // Resource events have two ways out, this direct call and the timed report of what the stack
  // carries. Both must stay silent here.
  tracker->SendResourceEvent(services::ResourceFlowType::Source, "Soft", 40, "Selling", "Money");
  stack->GiveCurrency(*wood, 12);
  // At sixty frames a second these 965 frames last a little over 16 seconds, longer than one
  // report window, so the wood given above would be due.
  Frames(16 * 60 + 5);
  EXPECT_FALSE(log.Contains("Send resource event", eng::LogLevel::Message));
  EXPECT_TRUE(EventsNamed("ResourceEvent").empty());
  // Shows that the tracker is alive and writing, so the empty result above comes from the planet
  // rule and not from a tracker that sends nothing.
  tracker->SendCheckpointEvent("Bubble_1");
  ASSERT_EQ(EventsNamed("DesignEvent").size(), 1u) << "design events go on";
  EXPECT_EQ(EventsNamed("DesignEvent")[0]["name"], "Checkpoint:Level_2:Bubble_1");
}

TEST_F(TrackerManagerTest, OnTheFirstPlanetAResourceEventCarriesItsFiveValues) {
  Start(1);
  eng::LogCapture log;
  // GAME has not been entered, so a direct call does not depend on the playing phase, unlike the
  // timed report.
  tracker->SendResourceEvent(services::ResourceFlowType::Source, "Soft", 40, "Selling", "Money");
  EXPECT_TRUE(log.Contains("[Tracking] Send resource event  Source,Soft, 40, Selling, Money", eng::LogLevel::Message));
  const auto events = EventsNamed("ResourceEvent");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["flow"], "Source");
  EXPECT_EQ(events[0]["currency"], "Soft");
  EXPECT_EQ(events[0]["amount"], 40);
  EXPECT_EQ(events[0]["itemType"], "Selling");
  EXPECT_EQ(events[0]["itemId"], "Money");
}

TEST_F(TrackerManagerTest, TheCarriedResourcesAreReportedOnlyAfterMoreThanFifteenSeconds) {
  Start(1);
  const float dt = 0.25f;  // exact in binary: 60 frames are exactly 15 s
  // This frame passes before GAME is entered and must not count. If it did, the 60 frames below
  // would make 15.25 s and the report would come too early.
  Frame(dt);
  EnterGame();
  EXPECT_EQ(EventsNamed("GameplayStarted").size(), 1u);
  stack->GiveCurrency(*wood, 12);
  stack->GiveCurrency(*gold, 5);
  // The report carries the net change of a window: 5 given less 2 spent is the 3 gold expected
  // below.
  stack->SpendCurrency(*gold, 2);
  stack->GiveCurrency(*money, 100);  // money and premium currency are never reported here
  Frames(60, dt);
  EXPECT_TRUE(EventsNamed("ResourceEvent").empty()) << "nothing at exactly 15 s";
  // The 61st frame brings the clock to 15.25 s, the first value above 15.
  Frame(dt);
  std::vector<std::tuple<std::string, std::string, int, std::string>> flows;
  for (const auto& e : EventsNamed("ResourceEvent"))
    flows.emplace_back(e["flow"], e["itemType"], e["amount"].get<int>(), e["itemId"]);
  EXPECT_EQ(flows, (std::vector<std::tuple<std::string, std::string, int, std::string>>{
                       {"Source", "Collect", 12, "Wood"}, {"Source", "Collect", 3, "Gold"}}));

  // A change that nets to nothing in a window is not reported; a loss is.
  stack->GiveCurrency(*wood, 4);
  // Wood nets to 4 - 4 = 0 in this window. The gold spent next is exactly the 3 left over from the
  // first window.
  stack->SpendCurrency(*wood, 4);
  stack->SpendCurrency(*gold, 3);
  // Another 15.25 s: enough for a second report, too short for a third.
  Frames(61, dt);
  const auto events = EventsNamed("ResourceEvent");
  // The count includes the two events of the first window, so index 2 is the only new one. Its
  // amount is a positive 3, as the direction is told by "Sink" and not by a sign.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2]["flow"], "Sink");
  EXPECT_EQ(events[2]["itemType"], "Lost");
  EXPECT_EQ(events[2]["amount"], 3);
}

TEST_F(TrackerManagerTest, PhasesAndPausesAreReported) {
  Start(1);
  EXPECT_EQ(EventsNamed("MainMenuLoaded").size(), 1u);
  EnterGame();
  EXPECT_TRUE(tracker->IsPlaying());
  // Leaving GAME for any phase must end playing; here it is the wait before the launch.
  FSMManager::onGamePhaseChanged.Emit(GamePhase::GAME, GamePhase::WAITING_TO_LAUNCH);
  EXPECT_FALSE(tracker->IsPlaying());
  // Sent after play has ended, so app pauses are reported outside the GAME phase too.
  world.SendAppPause(true);
  world.SendAppPause(false);
  std::vector<std::string> design;
  for (const auto& e : EventsNamed("DesignEvent")) design.push_back(e["name"]);
  // Comparing the whole list also shows that the phase changes above send no design events.
  EXPECT_EQ(design, (std::vector<std::string>{"Paused:True", "Paused:False"}));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The prices of character and object upgrades leave as sinks of soft currency on the first planet
// only, like every resource event; the upgrade design events go on everywhere.
class TrackerUpgradeTest : public TrackerManagerTest {
 protected:
  // Pays one character and one object upgrade on planet `_Planet`; the sinks sent.
  std::vector<std::string> PayUpgrades(int _Planet) {
    Start(_Planet);
    EnterGame();
    UpgradeData bag;
    bag.m_SaveKey = "Stacking";
    bag.m_CurrencyData = money;
    // With nothing bought yet, the price comes from step 1: the 5 of {5, 30} here, and the 40 of
    // the extractor's m_Need. Step 0 is the starting state and is not paid for.
    bag.m_Steps = {{0, 20}, {5, 30}};
    LevelUpgradeData extractor;
    extractor.m_SaveKey = "Extractor";
    extractor.m_Steps.resize(2);
    extractor.m_Steps[1].m_Need = {money, 40};
    bag.SpendCurrencyNeeds();
    // The event's item is the save key "Extractor", not the name of the object passed in.
    extractor.SpendCurrencyNeeds(world.CreateObject("Extractor_Wood"));
    tracker->SendUpgradeEvent("Stacking", "Money", 1);
    EXPECT_FALSE(EventsNamed("DesignEvent").empty());
    // ASSERT macros return without a value and cannot be used in a function that returns one. The
    // check is therefore repeated as a condition, so that back() is not called on an empty list.
    if (!EventsNamed("DesignEvent").empty()) EXPECT_EQ(EventsNamed("DesignEvent").back()["name"], "Upgrade:Stacking:Money:1");
    std::vector<std::string> sinks;
    // Only sinks are kept, each flattened to "currency amount itemType itemId" so that a whole
    // result compares as one list of strings.
    for (const auto& e : EventsNamed("ResourceEvent"))
      if (e["flow"] == "Sink")
        sinks.push_back(e["currency"].get<std::string>() + " " + std::to_string(e["amount"].get<int>()) + " " +
                        e["itemType"].get<std::string>() + " " + e["itemId"].get<std::string>());
    return sinks;
  }
};

TEST_F(TrackerUpgradeTest, OnTheFirstPlanetUpgradePricesAreSinks) {
  EXPECT_EQ(PayUpgrades(1), (std::vector<std::string>{"Soft 5 PlayerUpgrade Stacking", "Soft 40 MachineUpgrade Extractor"}));
}

// The design event is still required on this planet, by the checks inside PayUpgrades.
TEST_F(TrackerUpgradeTest, FromTheSecondPlanetOnUpgradePricesSendNothing) { EXPECT_TRUE(PayUpgrades(2).empty()); }

}  // namespace
}  // namespace game
