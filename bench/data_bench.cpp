// The cost of building objects from designer templates, against building the same tree in code.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"

namespace {

// A small designer component with the usual kinds of fields.
class BenchSpinner : public eng::Component {
 public:
  float m_Speed = 90;
  glm::vec3 m_Axis{0, 1, 0};
  eng::Ref<eng::Object> m_Pivot;
  std::vector<int> m_Steps;
  // Ties each JSON key to its member. The strings must match the keys in kBase and kDerived;
  // m_Axis appears in neither text, so it is bound but given no value by them.
  static void BindFields(eng::Fields<BenchSpinner>& f) {
    f("m_Speed", &BenchSpinner::m_Speed);
    f("m_Axis", &BenchSpinner::m_Axis);
    f("m_Pivot", &BenchSpinner::m_Pivot);
    f("m_Steps", &BenchSpinner::m_Steps);
  }

 protected:
  // The angle comes from absolute world time, not from a running sum: at speed 45 and Now() of 2
  // it is 90.
  void OnTick() override { GetTransform().SetLocalEulerAngles({0, m_Speed * static_cast<float>(GetTime().Now()), 0}); }
};
ENG_COMPONENT(BenchSpinner);

constexpr const char* kBase = R"({
  "name": "Crate",
  "components": [{"type": "BenchSpinner", "m_Speed": 45, "m_Pivot": "./Lid", "m_Steps": [3, 3, 1]}],
  "children": [{"name": "Lid", "position": [0, 1, 0]}, {"name": "Base", "scale": 2}]
})";
// "bench_crate" must equal the id that kBase is registered under. Only the speed is restated here,
// 90 over the base's 45.
constexpr const char* kDerived = R"({"extends": "bench_crate", "components": [{"type": "BenchSpinner", "m_Speed": 90}]})";

void BM_InstantiateAndDestroyTemplates(benchmark::State& state) {
  eng::DataLibrary library;
  eng::DataErrors errors;
  // The base goes in first because the derived text extends it by id. Both calls report into the
  // same errors object, so one check covers them.
  library.AddTemplate("bench_crate", kBase, errors);
  const eng::Template* t = library.AddTemplate("bench_crate_fast", kDerived, errors);
  if (!t || !errors.Empty()) {
    state.SkipWithError(errors.ToString().c_str());
    return;
  }
  eng::World world;
  library.Install(world);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) world.Instantiate(*t, glm::vec3(i, 0, 0), glm::quat(1, 0, 0, 0));
    world.Frame(1.f / 60);
    while (!world.Roots().empty()) world.Destroy(*world.Roots().back());
  }
  // An item is one crate tree of three objects, not one object.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_InstantiateAndDestroyTemplates)->Unit(benchmark::kMillisecond);

// The same tree made in code: the reference for the cost of reading the data.
void BM_InstantiateAndDestroyInCode(benchmark::State& state) {
  eng::World world;
  // Builds the tree that the two templates describe together, with the derived speed of 90. The
  // spinner reference is used again after Lid and Base are created, so it relies on components
  // staying where they are in memory. The pivot can only be set once the lid exists.
  eng::FunctionRecipe recipe([](eng::World& w, eng::Object* parent) {
    eng::Object& root = w.CreateObject("Crate", parent);
    auto& spinner = root.AddComponent<BenchSpinner>();
    eng::Object& lid = w.CreateObject("Lid", &root);
    lid.GetTransform().SetLocalPosition({0, 1, 0});
    w.CreateObject("Base", &root).GetTransform().SetLocalScale(glm::vec3(2));
    spinner.m_Speed = 90;
    spinner.m_Pivot = &lid;
    spinner.m_Steps = {3, 3, 1};
    return &root;
  });
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) world.Instantiate(recipe, glm::vec3(i, 0, 0), glm::quat(1, 0, 0, 0));
    world.Frame(1.f / 60);
    while (!world.Roots().empty()) world.Destroy(*world.Roots().back());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_InstantiateAndDestroyInCode)->Unit(benchmark::kMillisecond);

}  // namespace
