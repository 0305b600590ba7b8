// The agent fights guards in the whole game, on a small round test planet: a start bubble, a
// guard's spot in the fog to the south and a ship whose one step asks for the gold the guards
// leave. It goes to meet the guard, keeps the gun on it, picks up the gold, comes back for the next
// guard and pays the ship until it takes off, and never dies. A guard that outlasts one bar of
// oxygen sends it back into the air to get its breath back, away from the guard, before it wins.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "autoplay/Autoplay.h"
#include "autoplay/view/GameScreenView.h"
#include "engine/data/DataLibrary.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/combat/enemies/NewEnemy.h"
#include "game/framework/FSMManager.h"
#include "game/player/Player.h"
#include "tests/game/framework/GameTestSupport.h"

namespace autoplay {
namespace {

constexpr const char* c_Arena = R"({"name": "Planet_Arena",
 "components": [{"type": "NavMesh", "m_CellSize": 0.2, "m_AgentRadius": 0.3},
  {"type": "Level", "m_PlayerSpot": "./PlayerSpot", "m_LevelCurrencies": ["Wood", "Gold"], "m_SpaceshipTr": "./Ship"}],
 "children": [
  {"name": "Ground", "components": [{"type": "MeshRenderer", "m_Model": "planet_ground_dune"},
    {"type": "NavSurface", "m_Cylinder": true, "m_Center": [0, -0.5, 0], "m_Radius": 20, "m_Height": 1}]},
  {"name": "PlayerSpot", "position": [0, 0, 0]},
  {"name": "StartBubble", "template": "bubble_spot", "position": [0, 0, 0],
   "components": [{"type": "BubbleSpot", "m_InflatedAtStart": true,
     "m_Levels": [{"m_NeedCurrency": null, "m_InflateRadius": 7, "m_CenterTr": null, "m_ExpendTimerInMinutes": 0}]}],
   "children": [{"name": "Need_0", "remove": true}, {"name": "Need_1", "remove": true}, {"name": "Need_2", "remove": true}]},
  {"name": "Ship", "template": "spaceship_old", "position": [0, 0, 4],
   "children": [{"name": "Need", "components": [{"type": "NeedCurrency", "m_Needs": [{"m_Data": "Gold", "m_Count": 6}]}]}]},
  {"name": "EnemySpot_South", "template": "enemy_spot", "position": [0, 0, -17]}]})";

struct Arena {
  const char* name;
  float guardLife;
  int guardDamage;
  bool mustRetreat;
};

class FightTest : public game::testing_support::GameTest, public testing::WithParamInterface<Arena> {
 protected:
  // The shipped data with planet 1 swapped for the arena and the guard's life and shot as asked.
  void WriteArenaData(const std::filesystem::path& _Dir) {
    std::filesystem::copy(std::string(OUTPOST_SOURCE_DIR) + "/data", _Dir, std::filesystem::copy_options::recursive);
    std::ofstream(_Dir / "templates/planets/planet_arena.json") << c_Arena;
    const auto record = _Dir / "records/Levels/Level_01_Aurora.json";
    std::stringstream text;
    text << std::ifstream(record).rdbuf();
    std::string json = text.str();
    json.replace(json.find("planet_aurora"), 13, "planet_arena");
    std::ofstream(record) << json;
    const auto guardFile = _Dir / "templates/combat/guard.json";
    nlohmann::json guard = nlohmann::json::parse(std::ifstream(guardFile));
    for (auto& component : guard["components"])
      if (component["type"] == "NewEnemy") {
        component["m_LifeBase"] = GetParam().guardLife;
        component["m_BulletDamage"] = GetParam().guardDamage;
      }
    std::ofstream(guardFile) << guard.dump();
  }

  static bool InPhase(game::GamePhase _Phase) {
    return game::FSMManager::Instance() && game::FSMManager::Instance()->CurrentPhase == _Phase;
  }
};

TEST_P(FightTest, BeatsTheGuardForTheGoldTheShipAsksFor) {
  WriteArenaData(dir / "data");
  eng::DataLibrary data;
  ASSERT_TRUE(data.Load(dir / "data")) << data.Errors().ToString();
  InstallServices();
  data.Install(world);
  eng::Input& input = eng::Input::Of(world);
  eng::ui::UiSystem::Of(world);
  auto& agent = world.AddSystem<Autoplay>(world, std::make_unique<GameScreenView>(world),
                                          [&input](const eng::PointerEvent& e) { input.Queue(e); }, AutoplayOptions{.seed = 1});
  ASSERT_TRUE(world.LoadScene("Game"));
  for (int i = 0; i < 900 && !InPhase(game::GamePhase::GAME); ++i) Frame();
  ASSERT_TRUE(InPhase(game::GamePhase::GAME));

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
  int defeated = 0, takeOffs = 0;
  for (const auto& e : agent.Report().Events()) {
    if (e["event"] != "milestone") continue;
    defeated += e["name"] == "guard defeated";
    takeOffs += e["name"] == "take-off";
  }
  EXPECT_FALSE(died);
  EXPECT_GT(lowest, 0.f);
  EXPECT_GE(defeated, 2) << "three gold a guard, six for the ship";
  EXPECT_EQ(takeOffs, 1) << "the ship paid with the guards' gold";
  if (GetParam().mustRetreat) EXPECT_TRUE(retreated) << "it went back to breathe while the guard lived (lowest oxygen " << lowest << ")";
}

INSTANTIATE_TEST_SUITE_P(Autoplay, FightTest,
                         testing::Values(Arena{"AGuardItBeatsOnOneBar", 8, 1, false},
                                         Arena{"AGuardThatOutlastsOneBarOfOxygen", 40, 3, true}),
                         [](const testing::TestParamInfo<Arena>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace autoplay
