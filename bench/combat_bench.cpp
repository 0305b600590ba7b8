// The logic frame of the shipped first planet with 8, 32 and 128 guards chasing and shooting the
// astronaut, next to the same planet without them (the reference), in one run. The astronaut wears
// the golden suit and the guards have a huge life, so the fight goes on for the whole measure.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "engine/device/Device.h"
#include "engine/device/ManualClock.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/combat/enemies/NewEnemy.h"
#include "game/framework/FSMManager.h"
#include "game/framework/SceneWorld.h"
#include "game/player/Player.h"
#include "game/services/LocalAdvertising.h"
#include "game/services/LocalAnalytics.h"
#include "game/services/LocalRemoteConfig.h"
#include "game/services/LocalStore.h"
#include "game/services/ScriptedAdPresenter.h"
#include "game/services/Services.h"
#include "game/world/level/Level.h"

namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60;

// The game scene on planet 1 in play, with its own data folder and the local services.
struct PlanetFight {
  // Brings the scene to a running fight before anything is timed. Each early return leaves ready
  // false, which the benchmark turns into a skip with an error.
  explicit PlanetFight(int _Guards)
      : dir(fresh()),
        device(eng::device::DeviceOptions{
            .dataDir = dir,
            .clock = std::make_shared<eng::device::ManualClock>(*eng::device::DateTime::FromUtc(2026, 5, 4, 10)),
            .appVersion = "1.5.0"}),
        deviceScope(device),
        sceneScope(world),
        services(std::make_unique<game::services::LocalRemoteConfig>(world, dir / "remote.json", std::vector<std::string>{}, 1),
                 std::make_unique<game::services::LocalAnalytics>(dir / "analytics.jsonl"),
                 std::make_unique<game::services::LocalAdvertising>(world, std::make_shared<game::services::ScriptedAdPresenter>()),
                 std::make_unique<game::services::LocalStore>(world, std::vector<game::services::SimulatedProduct>{},
                                                              dir / "store.json", nullptr)),
        servicesScope(services) {
    quiet = std::make_unique<eng::LogCapture>();
    if (!data.Load(fs::path(OUTPOST_SOURCE_DIR) / "data")) return;
    data.Install(world);
    eng::Input::Of(world);
    eng::ui::UiSystem::Of(world);
    world.LoadScene("Game");
    // Waits at most 900 steps, 15 seconds of game time, and stops as soon as the phase is GAME.
    // The manager is looked up again on each pass because it may not exist in the first frames.
    for (int i = 0; i < 900 && (!game::FSMManager::Instance() || game::FSMManager::Instance()->CurrentPhase != game::GamePhase::GAME); ++i)
      world.Frame(kDt);
    game::Player* player = game::Player::Instance();
    const eng::Template* guard = data.FindTemplate("guard");
    game::Level* level = game::Level::Instance();
    // A scene that never got going, or data without a guard template, ends here with ready still
    // false.
    if (!player || !guard || !level) return;
    player->SetGoldenSuit(true, false);
    const glm::vec3 at = player->GetTransform().Position();
    for (int i = 0; i < _Guards; ++i) {
      // Spreads the guards evenly round the astronaut: with 8 guards, number 2 stands at a quarter
      // turn. The radius cycles through 6, 7, 8 and 9, so neighbours are not all at one distance.
      const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(std::max(1, _Guards));
      const float radius = 6.f + static_cast<float>(i % 4);
      eng::Object* o = world.Instantiate(*guard, at + glm::vec3(std::cos(angle), 0, std::sin(angle)) * radius,
                                         glm::quat(1, 0, 0, 0), &level->GetObject());
      if (auto* enemy = o ? o->GetComponent<game::NewEnemy>() : nullptr) {
        enemy->m_LifeBase = 1e9f;
        // Held as a Ref and tested before each use, since a guard may be gone by the time the list
        // is read.
        enemies.emplace_back(enemy);
      }
    }
    world.Frame(kDt);
    for (const eng::Ref<game::NewEnemy>& e : enemies)
      if (e) e->OnEnter();  // each one notices the astronaut, from wherever it stands
    // Two more seconds of game time, untimed, so the measure begins with the chase under way.
    for (int i = 0; i < 120; ++i) world.Frame(kDt);
    ready = true;
  }
  ~PlanetFight() {
    // The world shuts down while the services, scopes and device are still alive, and before their
    // data folder is deleted.
    world.Shutdown();
    fs::remove_all(dir);
  }
  // The counter gives each fight in this process its own folder, emptied first so no saved state
  // carries over from an earlier run.
  static fs::path fresh() {
    static int run = 0;
    fs::path d = fs::temp_directory_path() / ("outpost_combat_bench_" + std::to_string(run++));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
  }

  // Members are built in this order and destroyed in reverse: the folder comes first because the
  // device and services take paths in it, and the world precedes the services that are given it.
  fs::path dir;
  eng::device::Device device;
  eng::device::Device::Scope deviceScope;
  eng::World world;
  game::SceneWorld::Scope sceneScope;
  game::services::Services services;
  game::services::Services::Scope servicesScope;
  std::unique_ptr<eng::LogCapture> quiet;
  eng::DataLibrary data;
  std::vector<eng::Ref<game::NewEnemy>> enemies;
  bool ready = false;
};

void BM_PlanetFrameWithGuards(benchmark::State& state) {
  PlanetFight fight(static_cast<int>(state.range(0)));
  if (!fight.ready) {
    state.SkipWithError("the game scene did not reach play");
    return;
  }
  // Only these frames are timed; setup and teardown fall outside the loop.
  for (auto _ : state) fight.world.Frame(kDt);
  // Counted once after the timing, this shows how many guards were still alive and not idle at the
  // end; the run without guards reports 0.
  int fighting = 0;
  for (const eng::Ref<game::NewEnemy>& e : fight.enemies)
    if (e && e->GetState() != game::NewEnemy::State::IDLE && !e->IsDead()) ++fighting;
  state.counters["fighting"] = fighting;
}
// 0 is the reference: the same planet without guards.
BENCHMARK(BM_PlanetFrameWithGuards)->Arg(0)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace
