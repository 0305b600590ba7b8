// The level's mission track: resuming at the first unreached mission, the global numbering of the
// missions across planets, leaving a planet with missions unreached, saved marks that are not what
// they should be, the farewell ring and the dependency zones' messages.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/data/Template.h"
#include "game/framework/FSMManager.h"
#include "game/missions/GoalDependency.h"
#include "game/missions/GoalUnlockCondition.h"
#include "game/world/level/ILevelWorker.h"
#include "game/world/revive/Revivable_Prop.h"
#include "tests/game/missions/MissionTestSupport.h"

namespace game {
namespace {

using testing_support::ManualStep;

class FakeWorker : public eng::Component, public ILevelWorker {
 public:
  eng::Signal<bool, bool> revived;
  bool hub = false;
  eng::Signal<bool, bool>& GetReviveNotification() override { return revived; }
  const CurrencyData* GetWorkerCurrency() const override { return nullptr; }
  bool IsHUBWorker() const override { return hub; }
};

class LevelMissionsTest : public testing_support::MissionTest {};

TEST_F(LevelMissionsTest, ASaveWithThreeMissionsReachedResumesAtMissionFour) {
  Start();
  SaveManager& save = *SaveManager::Instance();
  for (const char* name : {"S0", "S1", "S2"}) save.ReachGoal(name);
  Level& level = MakeLevel(5);
  level.Init(7);
  level.CheckGoals();
  EXPECT_EQ(level.GetCurrentGoal(), steps[3]);
  EXPECT_EQ(level.GetCurrentGoalIndex(), 3);
  EXPECT_EQ(panel->GetMissionText(), "Mission 4");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(steps[i]->m_Begins, 0) << "a reached mission is skipped silently";
  Frame();
  EXPECT_EQ(Events("LevelStarted"), 1);
  std::ifstream in(dir / "analytics.jsonl");
  std::string line;
  std::getline(in, line);
  EXPECT_NE(line.find("\"levelId\":11"), std::string::npos) << line;  // 7 earlier missions + index 3 + 1
}

// A mark that is not a bool, or one of a step that no longer exists, changes nothing.
TEST_F(LevelMissionsTest, ABadMarkReadsAsUnreached) {
  Start();
  SaveManager& save = *SaveManager::Instance();
  save.SaveToLevelCache("Goal_S0", std::int32_t{1});
  save.SaveToLevelCache("Goal_S1", std::string("true"));
  save.ReachGoal("Gone");
  Level& level = MakeLevel(2);
  level.CheckGoals();
  EXPECT_EQ(level.GetCurrentGoal(), steps[0]);
}

// An entry that is no mission (its reference did not resolve) is passed over, not waited on.
TEST_F(LevelMissionsTest, AHoleInTheListIsSkipped) {
  Start({"B_PULSING_VFX_MISSIONS_UI=false"});
  Level& level = MakeLevel(2);
  level.m_GoalSteps.insert(level.m_GoalSteps.begin() + 1, eng::Ref<GoalStep>());
  level.CheckGoals();
  steps[0]->Complete();
  EXPECT_EQ(level.GetCurrentGoal(), steps[1]);
  EXPECT_EQ(level.GetCurrentGoalIndex(), 2);
}

TEST_F(LevelMissionsTest, TheMissionCountOfATemplateFollowsTheTutorialSwitch) {
  auto make = [](bool small) {
    auto root = std::make_unique<eng::Json>(nlohmann::json::parse(
        std::string(R"({"name": "L", "components": [{"type": "Level", "m_GoalSteps": ["a", "b", "c"],)") +
        "\"m_HasSmallBubbleTuto\": " + (small ? "true" : "false") + R"(, "m_SmallBubbleTuto": ["a", "b", "c", "d", "e"]}]})"));
    return std::make_unique<eng::Template>(nullptr, "L", "L.json", std::move(root));
  };
  const auto withSmall = make(true), without = make(false);
  const auto none = std::make_unique<eng::Template>(nullptr, "N", "N.json",
                                                    std::make_unique<eng::Json>(nlohmann::json::parse(R"({"name": "N"})")));
  struct Case {
    bool newTuto;
    int withSmall, without;
  };
  for (const Case c : {Case{true, 5, 3}, Case{false, 3, 3}}) {
    SCOPED_TRACE(c.newTuto);
    InstallServices({std::string("B_NEW_TUTO_V31=") + (c.newTuto ? "true" : "false")});
    Frame();
    EXPECT_EQ(Level::CountGoalSteps(*withSmall), c.withSmall);
    EXPECT_EQ(Level::CountGoalSteps(*without), c.without);
    EXPECT_EQ(Level::CountGoalSteps(*none), 0);
  }
}

// The spaceship leaves: every unreached mission is reported (started first when it never was),
// but the marks do not reach the next planet's file, whose missions may carry the same names.
TEST_F(LevelMissionsTest, LeavingWithMissionsUnreachedReportsThemAndTheNextPlanetStartsFresh) {
  Start();
  Level& level = MakeLevel(3);
  level.CheckGoals();
  SaveManager::Instance()->GoToNextLevel();
  FSMManager::onGamePhaseChanged.Emit(GamePhase::GAME, GamePhase::WAITING_TO_LAUNCH);
  Frame();
  EXPECT_EQ(Events("LevelStarted"), 3);
  EXPECT_EQ(Events("LevelCompleted"), 3);
  for (ManualStep* s : steps) EXPECT_TRUE(s->IsReached());

  Reload();
  Start();
  Level& next = MakeLevel(3);
  next.CheckGoals();
  EXPECT_EQ(next.GetCurrentGoal(), steps[0]);
  EXPECT_FALSE(SaveManager::Instance()->IsGoalReached("S1"));
}

TEST_F(LevelMissionsTest, FarewellFiguresStandSymmetricallyBehindTheShip) {
  const float expected[] = {-22.5f, -7.5f, 7.5f};
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Level::WorkerEndingAngle(i, 3, 15), expected[i]);
  EXPECT_FLOAT_EQ(Level::WorkerEndingAngle(0, 1, 15), -7.5f);
}

TEST_F(LevelMissionsTest, ADependencyZoneNamesTheMissionToReach) {
  struct Case {
    const char* name;
    std::vector<int> steps;  // the zone's missions, by index in the list
    int current;             // the mission running when the player walks in
    bool message;
    int required;  // shown as Mission required + 1
    bool activeAfter;
  };
  const Case cases[] = {
      {"one mission ahead", {3}, 1, true, 3, true},
      {"its mission is running", {2}, 2, false, 2, true},
      {"all behind", {2}, 3, false, -1, false},
      {"the first listed ahead", {4, 2}, 1, true, 4, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start({"B_LINEAR_PROGRESSION_ON_OFF=true", "B_PULSING_VFX_MISSIONS_UI=false"});
    Level& level = MakeLevel(6, false, "Dep" + std::to_string(n++) + "_");
    level.CheckGoals();  // mission 0 runs while the zone takes its list
    eng::Object& zoneObject = Child(*planet, "Zone");
    GoalDependency& zone = zoneObject.AddComponent<GoalDependency>();
    for (int i : c.steps) zone.m_GoalSteps.emplace_back(steps[static_cast<std::size_t>(i)]);
    Frame();
    for (int i = 0; i < c.current; ++i) steps[static_cast<std::size_t>(i)]->Complete();
    ASSERT_EQ(level.GetCurrentGoalIndex(), c.current);
    EXPECT_EQ(zone.NeedToDisplayMessage(), c.message);
    if (c.message) {
      EXPECT_EQ(zone.GetGoalRequired(), c.required);
    }
    EXPECT_EQ(zoneObject.ActiveSelf(), c.activeAfter);
  }
}

// The level counts the workers of both families among its children; the goal holds once each one
// has been revived.
TEST_F(LevelMissionsTest, TheWorkerGoalHoldsOnceEveryWorkerIsRevived) {
  Start();
  eng::Object& planetObject = world.CreateObject("Workers");
  planetObject.SetActive(false);
  Level& level = planetObject.AddComponent<Level>();
  std::vector<FakeWorker*> workers;
  for (bool hub : {false, true, false}) {
    FakeWorker& w = Child(planetObject, "Worker").AddComponent<FakeWorker>();
    w.hub = hub;
    workers.push_back(&w);
  }
  planetObject.SetActive(true);
  EXPECT_EQ(level.GetWorkerCount(), 3);
  EXPECT_FALSE(level.IsWorkerGoalValidated());
  for (FakeWorker* w : workers) w->revived.Emit(true, false);
  EXPECT_EQ(level.GetWorkerSavedCount(), 3);
  EXPECT_TRUE(level.IsWorkerGoalValidated());
}

// A structure left closed by its mission's condition opens once, when that mission starts; once the
// mission is reached (a later session) it never closes again.
TEST_F(LevelMissionsTest, AnUnlockConditionOpensItsStructureWhenItsMissionStarts) {
  Start({"B_PULSING_VFX_MISSIONS_UI=false"});
  Level& level = MakeLevel(2);
  eng::Object& bridge = Child(*planet, "Bridge");
  bridge.SetActive(false);
  GoalUnlockCondition& condition = bridge.AddComponent<GoalUnlockCondition>();
  condition.m_Goal.Reset(steps[1]);
  bridge.SetActive(true);
  int opened = 0;
  level.CheckGoals();
  EXPECT_FALSE(condition.CanUnlock());
  condition.SetUnlockCallback([&] { ++opened; });
  steps[0]->Complete();
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(condition.CanUnlock());
  steps[1]->Complete();
  EXPECT_TRUE(condition.CanUnlock()) << "a reached mission keeps its structure open";
  EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace game
