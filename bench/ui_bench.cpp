// The interface with 500 widgets (a rounded panel, an icon and a label with rich text each): the
// layout pass, building the geometry with text laid out once and laid out again every frame, and
// drawing off screen. Each figure has its reference in the same run: the same tree without text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/GlContext.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace eng::ui;

// Appending (rather than chaining +) also keeps GCC 12's false -Wrestrict warning away.
std::string Named(const char* prefix, int n) {
  std::string s = prefix;
  s += std::to_string(n);
  return s;
}

std::string Numbered(int n, const char* tail) {
  std::string s = "<b>";
  s += std::to_string(n);
  s += "</b> ";
  s += tail;
  return s;
}

// 500 widgets in 50 rows of 10, like a long shop list.
struct Scene {
  eng::World world;
  UiSystem* ui = nullptr;
  std::vector<Label*> labels;

  explicit Scene(bool withText) {
    eng::RenderSettings::Of(world).SetScreenSize({540, 960});
    eng::Input::Of(world);
    ui = &UiSystem::Of(world);
    eng::Object& root = world.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    root.AddComponent<UiRect>();
    eng::Object& column = world.CreateObject("Column", &root);
    column.AddComponent<UiRect>().Stretch();
    auto& g = column.AddComponent<LayoutGroup>();
    g.m_Axis = LayoutAxis::Vertical;
    g.m_Spacing = 2;
    for (int r = 0; r < 50; ++r) {
      eng::Object& row = world.CreateObject(Named("Row", r), &column);
      row.AddComponent<UiRect>().m_Size = {540, 18};
      row.AddComponent<LayoutGroup>().m_Spacing = 2;
      for (int i = 0; i < 10; ++i) {
        eng::Object& w = world.CreateObject(Named("W", i), &row);
        w.AddComponent<UiRect>().m_Size = {52, 18};
        auto& img = w.AddComponent<UiImage>();
        img.m_Sprite = "rounded";
        img.m_Type = ImageType::Sliced;
        img.m_SliceScale = 0.1f;
        eng::Object& icon = world.CreateObject("Icon", &w);
        auto& ir = icon.AddComponent<UiRect>();
        ir.m_Size = {14, 14};
        ir.SetAnchor({0.15f, 0.5f});
        icon.AddComponent<UiImage>().m_Sprite = "star";
        if (withText) {
          eng::Object& t = world.CreateObject("Text", &w);
          t.AddComponent<UiRect>().Stretch();
          auto& l = t.AddComponent<Label>();
          l.m_FontSize = 12;
          l.SetText(Numbered(r * 10 + i, "<sprite name=\"circle\">x"));
          labels.push_back(&l);
        }
      }
    }
    world.Frame(1.f / 60);
  }
};

void BM_UiLayout500(benchmark::State& state) {
  Scene s(state.range(0) != 0);
  for (auto _ : state) s.ui->LayoutAll();
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_UiLayout500)->Arg(0)->Arg(1)->ArgName("text");

void BM_UiBuildGeometry500(benchmark::State& state) {
  Scene s(state.range(0) != 0);
  UiBatch batch;
  for (auto _ : state) {
    s.ui->BuildBatch(batch);
    benchmark::DoNotOptimize(batch.Vertices().data());
  }
  state.counters["quads"] = double(batch.QuadCount());
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_UiBuildGeometry500)->Arg(0)->Arg(1)->ArgName("text");

// Every label gets a new number each frame: the text is laid out again (glyphs stay cached).
void BM_UiBuildGeometry500ChangingText(benchmark::State& state) {
  Scene s(true);
  UiBatch batch;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (std::size_t i = 0; i < s.labels.size(); ++i) s.labels[i]->SetText(Numbered((frame + int(i)) % 1000, "x"));
    s.ui->BuildBatch(batch);
    benchmark::DoNotOptimize(batch.Vertices().data());
  }
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_UiBuildGeometry500ChangingText);

// Layout, geometry, upload and draw with GL off screen, read back so the work is finished.
void BM_UiFrameOffscreen500(benchmark::State& state) {
  eng::GlContext::Options o;
  o.mode = eng::GlContext::Mode::Offscreen;
  o.width = 540;
  o.height = 960;
  std::string error;
  auto context = eng::GlContext::Create(o, error);
  if (!context) {
    state.SkipWithError(("no offscreen GL: " + error).c_str());
    return;
  }
  const int mode = static_cast<int>(state.range(0));  // 0: nothing drawn, 1: without text, 2: with text
  Scene s(mode == 2);
  if (mode == 0) s.world.Find("Canvas")->SetActive(false);
  auto& r = s.world.AddSystem<eng::RenderSystem>(s.world);
  r.Attach();
  r.SetOffscreenScreen({540, 960});
  for (auto _ : state) {
    s.world.Frame(1.f / 60);
    benchmark::DoNotOptimize(r.ReadScreen().rgba.data());
  }
  state.counters["drawCalls"] = s.ui->LastStats().drawCalls;
  r.Detach();
}
BENCHMARK(BM_UiFrameOffscreen500)->Arg(0)->Arg(1)->Arg(2)->ArgName("content")->Unit(benchmark::kMillisecond);

}  // namespace
