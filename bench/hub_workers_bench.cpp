// The logic frame of the shipped first planet with 8, 32 and 128 HUB workers added on the centre
// island, next to the same planet without them (the reference, run first), in one run. Two cases:
// every worker walking a computed path to the HUB (sent back to a start point on arrival, so paths
// are computed over and over), and every worker asking each frame for a path to a HUB that no path
// reaches (moved out over the sea), as a worker does whose target is off the ground. The counter
// "vs_no_workers" is the frame time over the reference's.
#include <benchmark/benchmark.h>

#include <chrono>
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
#include "game/economy/hub/HUB.h"
#include "game/framework/FSMManager.h"
#include "game/framework/SceneWorld.h"
#include "game/services/LocalAdvertising.h"
#include "game/services/LocalAnalytics.h"
#include "game/services/LocalRemoteConfig.h"
#include "game/services/LocalStore.h"
#include "game/services/ScriptedAdPresenter.h"
#include "game/services/Services.h"
#include "game/world/level/Level.h"
#include "game/world/workers/HUB_Worker.h"

namespace {

namespace fs = std::filesystem;
using State = game::HUB_Worker::State;
constexpr float kDt = 1.0f / 60;

struct PlanetWorkers {
  PlanetWorkers(int _Workers, bool _Unreachable)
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
    for (int i = 0; i < 900 && (!game::FSMManager::Instance() || game::FSMManager::Instance()->CurrentPhase != game::GamePhase::GAME); ++i)
      world.Frame(kDt);
    const eng::Template* worker = data.FindTemplate("hub_worker");
    game::Level* level = game::Level::Instance();
    game::HUB* hub = game::HUB::Instance();
    if (!worker || !level || !hub) return;
    for (int i = 0; i < _Workers; ++i) {
      eng::Object* o = world.Instantiate(*worker, Start(i), glm::quat(1, 0, 0, 0), &level->GetObject());
      if (auto* w = o ? o->GetComponent<game::HUB_Worker>() : nullptr) workers.emplace_back(w);
    }
    world.Frame(kDt);
    // Out over the sea, farther from the ground than a target is ever snapped.
    if (_Unreachable) hub->GetTransform().SetPosition({0, 0, 120});
    for (int i = 0; i < static_cast<int>(workers.size()); ++i) SendToHub(i);
    for (int i = 0; i < 60; ++i) Frame();
    ready = true;
  }
  ~PlanetWorkers() {
    world.Shutdown();
    fs::remove_all(dir);
  }
  // Round the centre island, 6 to 9 units from its middle.
  static glm::vec3 Start(int _Index) {
    const float angle = 2.3999632f * static_cast<float>(_Index);  // the golden angle spreads them out
    const float radius = 6.f + static_cast<float>(_Index % 4);
    return glm::vec3(std::cos(angle) * radius, 0, 3 + std::sin(angle) * radius);
  }
  void SendToHub(int _Index) {
    game::HUB_Worker* w = workers[static_cast<std::size_t>(_Index)].Get();
    if (!w) return;
    w->GetTransform().SetPosition(Start(_Index));
    w->ChangeState(State::RETURN_TO_HUB);
  }
  // One frame; a worker who got to the HUB is sent off again from his start.
  void Frame() {
    world.Frame(kDt);
    for (int i = 0; i < static_cast<int>(workers.size()); ++i)
      if (const game::HUB_Worker* w = workers[static_cast<std::size_t>(i)].Get(); w && w->GetState() != State::RETURN_TO_HUB) SendToHub(i);
  }
  int Walking() const {
    int n = 0;
    for (const auto& w : workers) n += w && w->GetState() == State::RETURN_TO_HUB && !w->NeedsPath() ? 1 : 0;
    return n;
  }
  static fs::path fresh() {
    static int run = 0;
    fs::path d = fs::temp_directory_path() / ("outpost_hub_workers_bench_" + std::to_string(run++));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
  }

  fs::path dir;
  eng::device::Device device;
  eng::device::Device::Scope deviceScope;
  eng::World world;
  game::SceneWorld::Scope sceneScope;
  game::services::Services services;
  game::services::Services::Scope servicesScope;
  std::unique_ptr<eng::LogCapture> quiet;
  eng::DataLibrary data;
  std::vector<eng::Ref<game::HUB_Worker>> workers;
  bool ready = false;
};

double g_ReferenceSeconds = 0;  // mean frame of the planet without workers, from the first run

void Measure(benchmark::State& state, bool _Unreachable) {
  const int count = static_cast<int>(state.range(0));
  PlanetWorkers planet(count, _Unreachable);
  if (!planet.ready) {
    state.SkipWithError("the game scene did not reach play");
    return;
  }
  std::int64_t frames = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    planet.Frame();
    ++frames;
  }
  const double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(std::max<std::int64_t>(frames, 1));
  if (count == 0 && !_Unreachable) g_ReferenceSeconds = perFrame;
  if (g_ReferenceSeconds > 0) state.counters["vs_no_workers"] = perFrame / g_ReferenceSeconds;
  state.counters["walking"] = planet.Walking();
}

void BM_HubWorkersWalking(benchmark::State& state) { Measure(state, false); }
void BM_HubWorkersRecomputing(benchmark::State& state) { Measure(state, true); }

// 0 is the reference and runs first.
BENCHMARK(BM_HubWorkersWalking)->Arg(0)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HubWorkersRecomputing)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace
