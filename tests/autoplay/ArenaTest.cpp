// The agent plays the whole game on small round test planets (planet 1's guards and gold stand
// beyond bridges not built yet), each with a start bubble and a ship whose one step asks for gold.
// Guards: it goes to meet the guard to the south, keeps the gun on it, picks up the gold, comes
// back for the next guard and pays the ship until it takes off, and never dies; a guard that
// outlasts one bar of oxygen sends it back into the air to get its breath back before it wins.
// The desk: with the gold only in rocks its tool cannot cut, it buys the tool levels the rocks
// need (both in one visit), cuts the gold and pays the ship; with the gold only in a camp its gun is
// too weak for, it keeps away from the camp until it has bought fire power, then beats it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "autoplay/Autoplay.h"
#include "autoplay/view/GameScreenView.h"
#include "engine/data/DataLibrary.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/bonus/BonusManager.h"
#include "game/combat/enemies/NewEnemy.h"
#include "game/framework/FSMManager.h"
#include "game/player/Player.h"
#include "game/services/ScriptedAdPresenter.h"
#include "tests/game/framework/GameTestSupport.h"

namespace autoplay {
namespace {

// A round planet of radius `_Radius` with a start bubble of radius `_Air`, a ship asking for six gold
// and the given children (JSON objects, each followed by a comma).
std::string ArenaPlanet(float _Radius, float _Air, const std::string& _Children) {
  return R"({"name": "Planet_Arena",
 "components": [{"type": "NavMesh", "m_CellSize": 0.2, "m_AgentRadius": 0.3},
  {"type": "Level", "m_PlayerSpot": "./PlayerSpot", "m_LevelCurrencies": ["Wood", "Gold"], "m_SpaceshipTr": "./Ship"}],
 "children": [)" + _Children + R"(
  {"name": "Ground", "components": [{"type": "MeshRenderer", "m_Model": "planet_ground_dune"},
    {"type": "NavSurface", "m_Cylinder": true, "m_Center": [0, -0.5, 0], "m_Radius": )" + std::to_string(_Radius) + R"(, "m_Height": 1}]},
  {"name": "PlayerSpot", "position": [0, 0, 0]},
  {"name": "StartBubble", "template": "bubble_spot", "position": [0, 0, 0],
   "components": [{"type": "BubbleSpot", "m_InflatedAtStart": true,
     "m_Levels": [{"m_NeedCurrency": null, "m_InflateRadius": )" + std::to_string(_Air) + R"(, "m_CenterTr": null, "m_ExpendTimerInMinutes": 0}]}],
   "children": [{"name": "Need_0", "remove": true}, {"name": "Need_1", "remove": true}, {"name": "Need_2", "remove": true}]},
  {"name": "Ship", "template": "spaceship_old", "position": [0, 0, 4],
   "children": [{"name": "Need", "components": [{"type": "NeedCurrency", "m_Needs": [{"m_Data": "Gold", "m_Count": 6}]}]}]}]})";
}

// The shipped game from a new save with planet 1 swapped for an arena, the agent playing.
class ArenaGame : public game::testing_support::GameTest {
 protected:
  // Writes the shipped data with planet 1 swapped for `_Planet`; `_EditGuard` may change the guard
  // template's NewEnemy.
  void WriteData(const std::string& _Planet, const std::function<void(nlohmann::json&)>& _EditGuard = {}) {
    const std::filesystem::path data = dir / "data";
    std::filesystem::copy(std::string(OUTPOST_SOURCE_DIR) + "/data", data, std::filesystem::copy_options::recursive);
    std::ofstream(data / "templates/planets/planet_arena.json") << _Planet;
    const auto record = data / "records/Levels/Level_01_Aurora.json";
    std::stringstream text;
    text << std::ifstream(record).rdbuf();
    std::string json = text.str();
    json.replace(json.find("planet_aurora"), 13, "planet_arena");
    std::ofstream(record) << json;
    if (!_EditGuard) return;
    const auto guardFile = data / "templates/combat/guard.json";
    nlohmann::json guard = nlohmann::json::parse(std::ifstream(guardFile));
    for (auto& component : guard["components"])
      if (component["type"] == "NewEnemy") _EditGuard(component);
    std::ofstream(guardFile) << guard.dump();
  }

  // A save of the format before checksums (still read) with the given values.
  void WritePlayerSave(const std::string& _Values) {
    std::filesystem::create_directories(dir / "Save");
    std::ofstream(dir / "Save/Player.es3") << R"({"format": "oxygen-outpost-save", "version": 1, "values": )" << _Values << "}";
  }

  // Loads the data, starts the agent and the game, and returns once play has begun.
  Autoplay& Start() {
    EXPECT_TRUE(library.Load(dir / "data")) << library.Errors().ToString();
    InstallServices();
    library.Install(world);
    eng::Input& input = eng::Input::Of(world);
    eng::ui::UiSystem::Of(world);
    auto& agent = world.AddSystem<Autoplay>(world, std::make_unique<GameScreenView>(world),
                                            [&input](const eng::PointerEvent& e) { input.Queue(e); }, AutoplayOptions{.seed = 1});
    EXPECT_TRUE(world.LoadScene("Game"));
    for (int i = 0; i < 900 && !InPhase(game::GamePhase::GAME); ++i) Frame();
    EXPECT_TRUE(InPhase(game::GamePhase::GAME));
    return agent;
  }

  static bool InPhase(game::GamePhase _Phase) {
    return game::FSMManager::Instance() && game::FSMManager::Instance()->CurrentPhase == _Phase;
  }

  // Counts the report's milestones of a name (and of an upgrade row, when given).
  static int Count(const Autoplay& _Agent, const std::string& _Name, const std::string& _Upgrade = "") {
    int n = 0;
    for (const auto& e : _Agent.Report().Events())
      n += e["event"] == "milestone" && e["name"] == _Name && (_Upgrade.empty() || e.value("upgrade", "") == _Upgrade);
    return n;
  }

  eng::DataLibrary library;
};

struct Arena {
  const char* name;
  float guardLife;
  int guardDamage;
  bool mustRetreat;
};

class FightTest : public ArenaGame, public testing::WithParamInterface<Arena> {};

TEST_P(FightTest, BeatsTheGuardForTheGoldTheShipAsksFor) {
  WriteData(ArenaPlanet(20, 7, R"({"name": "EnemySpot_South", "template": "enemy_spot", "position": [0, 0, -17]},)"),
            [arena = GetParam()](nlohmann::json& _Guard) {
              _Guard["m_LifeBase"] = arena.guardLife;
              _Guard["m_BulletDamage"] = arena.guardDamage;
            });
  Autoplay& agent = Start();
  ASSERT_FALSE(HasFailure());
  bool died = false, retreated = false;
  float lowest = 1;
  while (world.GetTime().Now() < 240 && !InPhase(game::GamePhase::LAUNCH) && !agent.Finished()) {
    Frame();
    const game::Player* player = game::Player::Instance();
    if (!player || !InPhase(game::GamePhase::GAME)) continue;
    died = died || player->IsDead();
    const float oxygen = player->GetLife() / player->GetLifeBase();
    lowest = std::min(lowest, oxygen);
    // Back in the bubble with little oxygen left while the guard it hurt still stands.
    for (const game::NewEnemy* guard : world.FindAll<game::NewEnemy>(false))
      retreated = retreated || (!guard->IsDead() && guard->GetLife() < guard->GetTotalLife() && player->IsInBubble() && oxygen < 0.5f);
  }
  Frame();  // the report hears of the take-off
  EXPECT_FALSE(died);
  EXPECT_GT(lowest, 0.f);
  EXPECT_GE(Count(agent, "guard defeated"), 2) << "three gold a guard, six for the ship";
  EXPECT_EQ(Count(agent, "take-off"), 1) << "the ship paid with the guards' gold";
  if (GetParam().mustRetreat) EXPECT_TRUE(retreated) << "it went back to breathe while the guard lived (lowest oxygen " << lowest << ")";
}

INSTANTIATE_TEST_SUITE_P(Autoplay, FightTest,
                         testing::Values(Arena{"AGuardItBeatsOnOneBar", 8, 1, false},
                                         Arena{"AGuardThatOutlastsOneBarOfOxygen", 40, 3, true}),
                         [](const testing::TestParamInfo<Arena>& info) { return std::string(info.param.name); });

TEST_F(ArenaGame, BuysTheToolLevelTheGoldRocksNeed) {
  WriteData(ArenaPlanet(12, 9, R"({"name": "Desk_Character", "template": "desk_character", "position": [-4, 0, -2]},
    {"name": "Rock_Gold_1", "template": "res_rock_gold", "position": [4, 0, -3]},
    {"name": "Rock_Gold_2", "template": "res_rock_gold", "position": [5, 0, 1]},)"));
  WritePlayerSave(R"({"Money": {"int": 120}})");
  Autoplay& agent = Start();
  ASSERT_FALSE(HasFailure());
  ASSERT_LT(game::Player::Instance()->m_GrindLevel, 2) << "the rocks start too hard for the tool";
  while (world.GetTime().Now() < 120 && !InPhase(game::GamePhase::LAUNCH) && !agent.Finished()) Frame();
  Frame();
  EXPECT_EQ(Count(agent, "upgrade bought", "Grinding"), 2) << "the two tool levels gold needs, no more";
  EXPECT_EQ(Count(agent, "take-off"), 1) << "the ship paid with the gold it cut";
}

// A camp of three guards stands between the astronaut and nothing but the gold it pays: it takes
// them on only once the fire power makes the camp fall on one bar of oxygen.
TEST_F(ArenaGame, KeepsAwayFromTheCampUntilItsFirePowerIsUp) {
  WriteData(ArenaPlanet(14, 6, R"({"name": "Desk_Character", "template": "desk_character", "position": [-4, 0, 3]},
    {"name": "Camp", "position": [0, 0, -9], "children": [{"name": "Camp_Enemy_1", "template": "camp_guard", "position": [-2, 0, -1]},
      {"name": "Camp_Enemy_2", "template": "camp_guard", "position": [0, 0, -2]},
      {"name": "Camp_Enemy_3", "template": "camp_guard", "position": [2, 0, -1]}]},)"));
  WritePlayerSave(R"({"Money": {"int": 150}})");
  Autoplay& agent = Start();
  ASSERT_FALSE(HasFailure());
  bool died = false;
  while (world.GetTime().Now() < 120 && !InPhase(game::GamePhase::LAUNCH) && !agent.Finished()) {
    Frame();
    died = died || (InPhase(game::GamePhase::GAME) && game::Player::Instance() && game::Player::Instance()->IsDead());
  }
  Frame();
  double firePower = -1, firstFall = -1;
  for (const auto& e : agent.Report().Events()) {
    if (e["event"] != "milestone") continue;
    if (e["name"] == "upgrade bought" && e["upgrade"] == "FireRate" && firePower < 0) firePower = e["t"];
    if (e["name"] == "guard defeated" && firstFall < 0) firstFall = e["t"];
  }
  EXPECT_FALSE(died);
  ASSERT_GE(firePower, 0) << "fire power bought";
  ASSERT_GE(firstFall, 0) << "the camp fought";
  EXPECT_LT(firePower, firstFall) << "not a shot at the camp before the fire power";
  EXPECT_EQ(Count(agent, "guard defeated"), 3);
  EXPECT_EQ(Count(agent, "take-off"), 1) << "the ship paid with the camp's gold";
}

// A ship repaired in three steps of a little wood each: after each step the permanent-bonus choice
// holds the astronaut still; the agent takes the free bonus, ends the choice and goes on, and the
// ship leaves after the third.
TEST_F(ArenaGame, TakesTheFreePermanentBonusAfterEachShipStepAndLeaves) {
  std::string planet = ArenaPlanet(12, 9, R"({"name": "Tree_1", "template": "res_tree", "position": [-4, 0, -2]},
    {"name": "Tree_2", "template": "res_tree", "position": [4, 0, -3]},)");
  const std::string oldShip = R"({"name": "Ship", "template": "spaceship_old", "position": [0, 0, 4],
   "children": [{"name": "Need", "components": [{"type": "NeedCurrency", "m_Needs": [{"m_Data": "Gold", "m_Count": 6}]}]}]})";
  const std::string wood = R"("components": [{"type": "NeedCurrency", "m_Needs": [{"m_Data": "Wood", "m_Count": 3}]}])";
  const std::string newShip = R"({"name": "Ship", "template": "spaceship_new", "position": [0, 0, 4], "components": [{"type": "Revivable_NewSpaceship", "m_StepForPopUp": -1}],
   "children": [{"name": "Need_0", )" + wood + R"(}, {"name": "Need_1", )" + wood + R"(}, {"name": "Need_2", )" + wood + R"(}]})";
  ASSERT_NE(planet.find(oldShip), std::string::npos);
  planet.replace(planet.find(oldShip), oldShip.size(), newShip);
  WriteData(planet);
  Autoplay& agent = Start();
  ASSERT_FALSE(HasFailure());
  while (world.GetTime().Now() < 150 && !InPhase(game::GamePhase::LAUNCH) && !agent.Finished()) Frame();
  Frame();
  EXPECT_EQ(Count(agent, "ship step"), 3);
  EXPECT_EQ(Count(agent, "take-off"), 1) << "the choices never kept the ship on the ground";
  for (const auto& e : agent.Report().Events()) EXPECT_NE(e["event"], "stuck") << e.dump();
  // One free bonus a step, and no video asked for.
  EXPECT_TRUE(std::none_of(adPresenter->Requests().begin(), adPresenter->Requests().end(),
                           [](const game::services::AdRequest& _R) { return _R.placementName.rfind("PermaChoice_", 0) == 0; }));
  const game::BonusManager* bonuses = game::BonusManager::Instance();
  ASSERT_NE(bonuses, nullptr);
  EXPECT_FALSE(bonuses->IsPermaChoiceOpen());
}

}  // namespace
}  // namespace autoplay
