// The cost of the engine's frame and lifecycle machinery, without any game content.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

// Trivial per-frame work, so the figure is the cost of dispatching the hooks.
class Spinner : public eng::Component {
 public:
  float angle = 0;

 protected:
  void OnTick() override { angle += GetTime().Delta(); }
};

// Components that override no frame hook: the world must stop visiting them.
class Inert : public eng::Component {};

void BM_FrameWithTickingComponents(benchmark::State& state) {
  eng::World world;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) world.CreateObject("Spinner").AddComponent<Spinner>();
  world.Frame(1.f / 60);
  for (auto _ : state) world.Frame(1.f / 60);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithTickingComponents)->Arg(1000)->Arg(10000);

void BM_FrameWithInertComponents(benchmark::State& state) {
  eng::World world;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) world.CreateObject("Inert").AddComponent<Inert>();
  world.Frame(1.f / 60);
  for (auto _ : state) world.Frame(1.f / 60);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithInertComponents)->Arg(10000);

// Creating and destroying objects in code, as a reference for the templated version.
void BM_CreateAndDestroyObjects(benchmark::State& state) {
  eng::World world;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      eng::Object& o = world.CreateObject("Unit");
      o.AddComponent<Spinner>();
      world.CreateObject("Child", &o).AddComponent<Inert>();
    }
    world.Frame(1.f / 60);
    while (!world.Roots().empty()) world.Destroy(*world.Roots().back());  // outside a frame: at once
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CreateAndDestroyObjects);

}  // namespace
