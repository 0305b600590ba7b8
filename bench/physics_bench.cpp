// Trigger contacts and navigation queries at the sizes of a full planet: 2,000 trigger volumes
// around one body, a large navigation mesh with rocks, islands and bridges for queries, and the
// shipped first planet's mesh for baking and switching blockers.
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "engine/nav/NavBlocker.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/BoxVolume.h"
#include "engine/physics/CapsuleVolume.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereVolume.h"
#include "game/framework/SceneWorld.h"

namespace {

constexpr float kPlanetHalf = 100;  // a planet of 200 x 200 units

// 2,000 volumes of every kind over the planet, a tenth of them moving, and the player's body
// running a circle through them.
struct TriggerField {
  eng::World world;
  eng::Object* player;
  std::vector<eng::Object*> movers;
  float angle = 0;

  // The fixed seed gives the grid benchmark and the brute force reference the same volumes, which
  // is what makes their times comparable.
  explicit TriggerField(int count) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(-kPlanetHalf, kPlanetHalf), size(0.3f, 3);
    for (int i = 0; i < count; ++i) {
      eng::Object& o = world.CreateObject("Volume");
      o.GetTransform().SetPosition({pos(rng), 0, pos(rng)});
      // The kinds alternate by index, so 2,000 volumes make 667 spheres, 667 boxes and 666
      // capsules. Capsule radii are halved, to between 0.15 and 1.5.
      switch (i % 3) {
        case 0: o.AddComponent<eng::SphereVolume>().m_Radius = size(rng); break;
        case 1: o.AddComponent<eng::BoxVolume>().m_Size = {size(rng), 1, size(rng)}; break;
        default: o.AddComponent<eng::CapsuleVolume>().m_Radius = size(rng) * 0.5f; break;
      }
      if (i % 10 == 0) movers.push_back(&o);
    }
    player = &world.CreateObject("Player");
    auto& shape = player->AddComponent<eng::CapsuleVolume>();
    shape.m_Radius = 0.4f;
    shape.m_Height = 1.8f;
    player->AddComponent<eng::PhysicsBody>().SetKinematic(true);
    // One step runs here so that the first pass over a freshly built field falls outside the timed
    // loops.
    eng::PhysicsWorld::Of(world).Step();
  }
  // Advances the field by one frame; both trigger benchmarks call it inside the timed loop, so its
  // cost is in both figures. At radius 60, a step of 0.01 radians moves the player about 0.6
  // units, and a full circle takes about 628 calls.
  void Move() {
    angle += 0.01f;
    player->GetTransform().SetPosition({60 * std::cos(angle), 0, 60 * std::sin(angle)});
    for (eng::Object* o : movers) o->GetTransform().SetPosition(o->GetTransform().Position() + glm::vec3(0.01f, 0, 0));
  }
};

// One physics step's contact pass with 2,000 volumes.
void BM_TriggerStep(benchmark::State& state) {
  TriggerField field(static_cast<int>(state.range(0)));
  auto& physics = eng::PhysicsWorld::Of(field.world);
  for (auto _ : state) {
    field.Move();
    physics.Step();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TriggerStep)->Arg(2000);

// Reference: the same field tested volume by volume without the grid.
void BM_TriggerStepBruteForce(benchmark::State& state) {
  TriggerField field(static_cast<int>(state.range(0)));
  // Collected once, since no volume is created or destroyed during the run. The list can hold the
  // player's own capsule, hence the test against body in the loop.
  std::vector<eng::TriggerVolume*> volumes = field.world.FindAll<eng::TriggerVolume>();
  auto* body = field.player->GetComponent<eng::CapsuleVolume>();
  for (auto _ : state) {
    field.Move();
    // Shapes are computed anew each iteration, for the body and for each volume, because Move has
    // changed transforms since the last one.
    eng::WorldShape self = body->ComputeWorldShape();
    int touching = 0;
    for (eng::TriggerVolume* v : volumes)
      if (v != body && self.Overlaps(v->ComputeWorldShape())) ++touching;
    // Keeps the compiler from dropping the overlap loop, whose count is not used otherwise.
    benchmark::DoNotOptimize(touching);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TriggerStepBruteForce)->Arg(2000);

// A planet: a square ground of 200 x 200 with 60 rocks, and four islands off its sides joined by
// bridges that carry blockers.
struct Planet {
  eng::World world;
  eng::Object* level;
  std::vector<eng::NavBlocker*> blockers;

  // Builds shapes and blockers only. The benchmarks add the NavMesh to level afterwards, when
  // everything it has to cover already exists as children of that object.
  Planet() {
    level = &world.CreateObject("Planet");
    Surface("Ground", {0, -0.5f, 0}, {2 * kPlanetHalf, 1, 2 * kPlanetHalf});
    std::mt19937 rng(5);
    // Rocks stay 5 units inside the ground's edge, from -95 to 95. The same distribution also
    // supplies their turn about the vertical axis.
    std::uniform_real_distribution<float> pos(-kPlanetHalf + 5, kPlanetHalf - 5), size(1, 4);
    for (int i = 0; i < 60; ++i) {
      eng::Object& rock = world.CreateObject("Rock", level);
      rock.GetTransform().SetPosition({pos(rng), 1, pos(rng)});
      rock.GetTransform().SetLocalEulerAngles({0, pos(rng), 0});
      rock.AddComponent<eng::NavObstacle>().m_Size = {size(rng), 2, size(rng)};
    }
    const glm::vec3 sides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& d : sides) {
      eng::Object& island = world.CreateObject("Island", level);
      // An island's centre lies 130 units out and its radius is 20, so it begins at 110, while the
      // ground ends at 100. That leaves a gap of 10 for the bridge to span.
      island.GetTransform().SetPosition(d * (kPlanetHalf + 30) + glm::vec3(0, -0.5f, 0));
      auto& ground = island.AddComponent<eng::NavSurface>();
      ground.m_Cylinder = true;
      ground.m_Radius = 20;
      ground.m_Height = 1;
      // The absolute value turns a direction such as (-1, 0, 0) into a positive axis mask, so that
      // opposite sides get the same bridge size. The bridge is 14 long on that axis and 2 wide
      // across it; centred at 105 it runs from 98 to 112, overlapping ground and island by 2 each.
      glm::vec3 along = glm::abs(d);
      Surface("Bridge", d * (kPlanetHalf + 5) + glm::vec3(0, -0.1f, 0), along * 14.f + (glm::vec3(1) - along) * 2.f + glm::vec3(0, 0.2f, 0));
      eng::Object& b = world.CreateObject("Blocker", level);
      b.GetTransform().SetPosition(d * (kPlanetHalf + 5));
      auto& blocker = b.AddComponent<eng::NavBlocker>();
      // Centred on the bridge and 4 units wide against its 2, so it covers the full width and
      // leaves no way past.
      blocker.m_Size = {4, 2, 4};
      blockers.push_back(&blocker);
    }
  }
  void Surface(const char* name, glm::vec3 at, glm::vec3 size) {
    eng::Object& o = world.CreateObject(name, level);
    o.GetTransform().SetPosition(at);
    o.AddComponent<eng::NavSurface>().m_Size = size;
  }
};

// The same seed gives the same points on each run. They cover the ground's square only, as the
// islands begin beyond it.
std::vector<glm::vec3> RandomPoints(int count, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> pos(-kPlanetHalf, kPlanetHalf);
  std::vector<glm::vec3> out;
  for (int i = 0; i < count; ++i) out.emplace_back(pos(rng), 0, pos(rng));
  return out;
}

// The shipped first planet's level (its walkable shapes, obstacles and bridge blockers), built
// from the designer data into a world of its own.
struct ShippedPlanet {
  eng::World world;
  // Declared after world, so it is built once the world exists and is destroyed before it. The
  // mesh pointer below belongs to the world's objects and must not outlive them.
  game::SceneWorld::Scope scope{world};
  eng::DataLibrary library;
  eng::NavMesh* mesh = nullptr;

  // Returns false with the reason in error. The library is installed in the world before the
  // template is instantiated. A missing template, a failed instantiation, a missing mesh and an
  // empty one all end in the single check on mesh.
  bool Load(std::string& error) {
    if (!library.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) {
      error = library.Errors().ToString();
      return false;
    }
    library.Install(world);
    const eng::Template* planet = library.FindTemplate("planet_aurora");
    eng::Object* root = planet ? world.Instantiate(*planet) : nullptr;
    mesh = root ? root->GetComponent<eng::NavMesh>() : nullptr;
    if (!mesh || mesh->IsEmpty()) {
      error = "planet_aurora has no baked navigation mesh";
      return false;
    }
    return true;
  }
};

void BM_NavBakePlanet(benchmark::State& state) {
  ShippedPlanet planet;
  std::string error;
  if (!planet.Load(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Bakes the same mesh again on each pass; loading the planet stays outside the timing.
  for (auto _ : state) benchmark::DoNotOptimize(planet.mesh->Bake());
  state.counters["polygons"] = static_cast<double>(planet.mesh->PolygonCount());
}
BENCHMARK(BM_NavBakePlanet)->Unit(benchmark::kMillisecond);

void BM_NavNearestPoint1000(benchmark::State& state) {
  Planet planet;
  planet.level->AddComponent<eng::NavMesh>();
  auto& nav = eng::NavSystem::Of(planet.world);
  auto points = RandomPoints(1000, 11);
  for (auto _ : state)
    for (const glm::vec3& p : points) benchmark::DoNotOptimize(nav.FindNearestPoint(p, 2));
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_NavNearestPoint1000)->Unit(benchmark::kMicrosecond);

void BM_NavPath1000(benchmark::State& state) {
  Planet planet;
  planet.level->AddComponent<eng::NavMesh>();
  auto& nav = eng::NavSystem::Of(planet.world);
  std::vector<glm::vec3> from, to;
  // Snapping happens before the timed loop, so only path finding is measured. Where no nearest
  // point is found the raw point is kept, so from and to both hold 1000 entries and can be paired
  // by index.
  for (const glm::vec3& p : RandomPoints(1000, 12)) from.push_back(nav.FindNearestPoint(p, 10).value_or(p));
  for (const glm::vec3& p : RandomPoints(1000, 13)) to.push_back(nav.FindNearestPoint(p, 10).value_or(p));
  eng::NavPath path;
  for (auto _ : state)
    for (std::size_t i = 0; i < from.size(); ++i) benchmark::DoNotOptimize(nav.CalculatePath(from[i], to[i], path));
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_NavPath1000)->Unit(benchmark::kMillisecond);

// One of the shipped planet's bridge blockers switched (on or off) and the mesh brought up to
// date, as at the end of a frame; each switch is checked to have reached the mesh.
void BM_NavSwitchBlocker(benchmark::State& state) {
  ShippedPlanet planet;
  std::string error;
  if (!planet.Load(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto& nav = eng::NavSystem::Of(planet.world);
  eng::NavBlocker* blocker = planet.world.FindFirst<eng::NavBlocker>(false);
  if (!blocker) {
    state.SkipWithError("the planet has no active blocker");
    return;
  }
  // Counts the blockers that the navigation system itself reports as blocking, so the check sees
  // the result of a sync and not just the component's flag.
  auto blocking = [&] {
    int n = 0;
    for (const auto& b : nav.DebugBlockers()) n += b.blocking ? 1 : 0;
    return n;
  };
  // Brings the system up to date before the starting count is taken; later counts are compared
  // with it.
  nav.SyncBlockers();
  const int before = blocking();
  bool applied = true;
  for (auto _ : state) {
    blocker->SetEnabled(!blocker->Enabled());
    nav.SyncBlockers();
    // The check walks all blockers and is kept out of the measured time.
    state.PauseTiming();
    // The blocker starts out enabled, so the count should drop by one when it is off and return
    // when it is on: from 4 to 3 and back to 4. Once a check fails, applied stays false and the
    // counting is skipped.
    applied = applied && blocking() == before + (blocker->Enabled() ? 0 : -1);
    state.ResumeTiming();
  }
  if (!applied) state.SkipWithError("a switched blocker did not reach the navigation mesh");
  state.counters["blockers"] = before;
}
BENCHMARK(BM_NavSwitchBlocker)->Unit(benchmark::kMicrosecond);

}  // namespace
