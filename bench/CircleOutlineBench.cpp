// The bubble outline: computing the arc outline of a planet's circles, and a whole refresh with
// its walls and discs, against a polygon clipper's union of the same circles as 256-gons. The
// comparison run reports both times and their ratio from the same iterations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/world/bubbles/Circle.h"
#include "game/world/bubbles/CircleManager.h"
#include "game/framework/SceneWorld.h"
#include "tests/game/world/bubbles/CircleLayouts.h"

namespace {

using game::testing_support::CirclePlace;

// A world holding the manager and one circle per place.
struct Planet {
  eng::World world;
  game::SceneWorld::Scope scope{world};
  game::CircleManager* manager = nullptr;
  std::vector<game::Circle*> circles;

  explicit Planet(const std::vector<CirclePlace>& places) {
    manager = &world.CreateObject("CircleManager").AddComponent<game::CircleManager>();
    for (const CirclePlace& s : places) {
      eng::Object& o = world.CreateObject("Circle");
      o.GetTransform().SetPosition({s.x, 0, s.z});
      game::Circle& c = o.AddComponent<game::Circle>();
      c.Init(false, false);
      c.Refresh(s.r);
      circles.push_back(&c);
    }
    manager->RefreshCycle();
  }
  std::vector<game::Circle*> Working() const { return circles; }
};

ClipperLib::Paths Polygons(const std::vector<CirclePlace>& circles) {
  constexpr double scale = 1e4;
  ClipperLib::Paths out;
  for (const CirclePlace& c : circles) {
    ClipperLib::Path p;
    for (int k = 0; k < 256; ++k) {
      const double a = 2 * M_PI * k / 256;
      p.emplace_back(static_cast<ClipperLib::cInt>((c.x + c.r * std::cos(a)) * scale), static_cast<ClipperLib::cInt>((c.z + c.r * std::sin(a)) * scale));
    }
    out.push_back(std::move(p));
  }
  return out;
}

ClipperLib::Paths Union(const ClipperLib::Paths& polygons) {
  ClipperLib::Clipper clipper;
  clipper.AddPaths(polygons, ClipperLib::ptSubject, true);
  ClipperLib::Paths solution;
  clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  return solution;
}

// The outline's geometry alone: containment, crossings, chains, arcs.
void BM_OutlineArcs(benchmark::State& state) {
  Planet planet(game::testing_support::ScatteredCircles(static_cast<int>(state.range(0))));
  std::vector<game::CircleManager::ArcGroup> groups;
  for (auto _ : state) {
    planet.manager->ComputeArcGroups(planet.Working(), groups);
    benchmark::DoNotOptimize(groups.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OutlineArcs)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

// A whole refresh after every circle moved a little: every wall and disc is rebuilt (walls come
// back through the pool).
void BM_OutlineRefreshAllMoved(benchmark::State& state) {
  Planet planet(game::testing_support::ScatteredCircles(static_cast<int>(state.range(0))));
  float shift = 0.05f;
  for (auto _ : state) {
    for (game::Circle* c : planet.circles) {
      c->GetTransform().SetPosition(c->GetTransform().Position() + glm::vec3(shift, 0, 0));
      c->Refresh(c->m_Radius);
    }
    shift = -shift;
    planet.manager->RefreshCycle();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OutlineRefreshAllMoved)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

// The player's bubble moved: one circle changes, the rest keep their walls and discs.
void BM_OutlineRefreshOneMoved(benchmark::State& state) {
  Planet planet(game::testing_support::ScatteredCircles(static_cast<int>(state.range(0))));
  game::Circle* c = planet.circles.front();
  float shift = 0.05f;
  for (auto _ : state) {
    c->GetTransform().SetPosition(c->GetTransform().Position() + glm::vec3(shift, 0, 0));
    c->Refresh(c->m_Radius);
    shift = -shift;
    planet.manager->RefreshCycle();
  }
}
BENCHMARK(BM_OutlineRefreshOneMoved)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

void BM_ClipperUnion256(benchmark::State& state) {
  const ClipperLib::Paths polygons = Polygons(game::testing_support::ScatteredCircles(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(Union(polygons));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClipperUnion256)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

// Both in the same iterations, alternating: counters give each one's mean time (microseconds)
// and clipper_over_arcs, how many times longer the clipper's union takes than our arc outline.
void BM_OutlineVsClipper(benchmark::State& state) {
  const auto places = game::testing_support::ScatteredCircles(static_cast<int>(state.range(0)));
  Planet planet(places);
  const ClipperLib::Paths polygons = Polygons(places);
  std::vector<game::CircleManager::ArcGroup> groups;
  using Clock = std::chrono::steady_clock;
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    planet.manager->ComputeArcGroups(planet.Working(), groups);
    benchmark::DoNotOptimize(groups.data());
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(Union(polygons));
    const auto t2 = Clock::now();
    ours += std::chrono::duration<double, std::micro>(t1 - t0).count();
    theirs += std::chrono::duration<double, std::micro>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["arcs_us"] = ours / n;
  state.counters["clipper_us"] = theirs / n;
  state.counters["clipper_over_arcs"] = ours > 0 ? theirs / ours : 0;
}
BENCHMARK(BM_OutlineVsClipper)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace
