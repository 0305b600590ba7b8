// The demo overlay drawn for real, off screen: a tap on its button is seen, and the picture
// (kept under build/screenshots) shows the panel, the coloured button, text and colour icons.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/input/Input.h"
#include "engine/platform/GlContext.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"

namespace {

// The demo scene loaded from the shipped data and drawn off screen at a given size.
struct DemoOnScreen {
  std::unique_ptr<eng::GlContext> context;
  eng::World world{3};
  eng::DataLibrary data;
  eng::ui::UiSystem* ui = nullptr;
  eng::RenderSystem* renderer = nullptr;
  std::string skipReason;  // set when this machine cannot render at all

  // False (with skipReason set, or the test failed) when the demo cannot be shown.
  bool Open(glm::ivec2 size) {
    eng::GlContext::Options o;
    o.mode = eng::GlContext::Mode::Offscreen;
    o.width = size.x;
    o.height = size.y;
    std::string error;
    context = eng::GlContext::Create(o, error);
    if (!context) {
      skipReason = "no EGL display can be opened here: " + error;
      return false;
    }
    if (!data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) {
      ADD_FAILURE() << data.Errors().ToString();
      return false;
    }
    data.Install(world);
    eng::RenderSettings::Of(world).SetScreenSize(size);
    ui = &eng::ui::UiSystem::Of(world);
    renderer = &world.AddSystem<eng::RenderSystem>(world);
    renderer->Attach();
    renderer->SetOffscreenScreen(size);
    return world.LoadScene("Demo");
  }

  // Reads the screen, keeps it under build/screenshots for people to look at, and lets go of GL.
  eng::Image Screenshot(const std::string& name) {
    eng::Image img = renderer->ReadScreen();
    std::filesystem::path dir = std::filesystem::path(OUTPOST_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(img.WritePng((dir / name).string()));
    renderer->Detach();
    return img;
  }
};

TEST(UiOffscreen, DemoOverlayDrawsAndTakesATap) {
  DemoOnScreen demo;
  if (!demo.Open({540, 960})) {
    if (!demo.skipReason.empty()) GTEST_SKIP() << demo.skipReason;
    FAIL() << "the demo scene did not load";
  }
  eng::World& world = demo.world;
  eng::Input& input = eng::Input::Of(world);
  eng::ui::UiSystem& ui = *demo.ui;
  for (int i = 0; i < 5; ++i) world.Frame(1.f / 60);

  // The button sits at the bottom left of the panel.
  const glm::vec2 button(190, 530);
  EXPECT_TRUE(ui.IsOverUi(button));
  input.Queue({eng::PointerEvent::Kind::Down, button, 1, true});
  world.Frame(1.f / 60);
  input.Queue({eng::PointerEvent::Kind::Up, button, 1, true});
  for (int i = 0; i < 3; ++i) world.Frame(1.f / 60);
  auto* taps = world.Find("Overlay/Panel/Taps")->GetComponent<eng::ui::Label>();
  EXPECT_NE(taps->GetText().find("Tapped 1"), std::string::npos) << taps->GetText();

  eng::Image img = demo.Screenshot("ui_demo.png");

  auto at = [&](int x, int y) { return img.Pixel(x, img.height - 1 - y); };  // rows start at the top
  glm::vec4 coral = at(120, 512);
  EXPECT_GT(coral.x, 0.85f);
  EXPECT_LT(coral.z, 0.5f) << "the button is coral";
  glm::vec4 panel = at(470, 700);
  EXPECT_GT(panel.x + panel.y + panel.z, 2.7f) << "the panel is near white";
  // Text: dark ink on the white panel in the body's rows.
  int ink = 0;
  for (int y = 780; y < 840; ++y)
    for (int x = 40; x < 500; ++x)
      if (glm::vec4 p = at(x, y); p.x + p.y + p.z < 1.2f) ++ink;
  EXPECT_GT(ink, 300) << "the body text is drawn";
  // Colour icons: the money chip's bag is a saturated yellow-brown, unlike anything else there.
  int saturated = 0;
  for (int y = 695; y < 735; ++y)
    for (int x = 60; x < 480; ++x) {
      glm::vec4 p = at(x, y);
      float hi = std::max({p.x, p.y, p.z}), lo = std::min({p.x, p.y, p.z});
      if (hi - lo > 0.4f) ++saturated;
    }
  EXPECT_GT(saturated, 200) << "the currency chips show colour emoji";
  EXPECT_GT(ui.LastStats().quads, 50);
  EXPECT_LE(ui.LastStats().drawCalls, 12) << "quads are batched by atlas page";
}

// The same overlay on a screen twice as large: the scaler keeps the layout, the text is rasterised
// at the larger size (kept as ui_demo_2x.png for a look).
TEST(UiOffscreen, DemoOverlayScalesToALargerScreen) {
  DemoOnScreen demo;
  if (!demo.Open({1080, 1920})) {
    if (!demo.skipReason.empty()) GTEST_SKIP() << demo.skipReason;
    FAIL() << "the demo scene did not load";
  }
  eng::World& world = demo.world;
  eng::ui::UiSystem& ui = *demo.ui;
  for (int i = 0; i < 3; ++i) world.Frame(1.f / 60);
  EXPECT_TRUE(ui.IsOverUi({380, 1060})) << "the button, at twice its 540 x 960 position";
  EXPECT_FALSE(ui.IsOverUi({380, 800}));
  eng::Image img = demo.Screenshot("ui_demo_2x.png");
  glm::vec4 coral = img.Pixel(240, img.height - 1 - 1024);
  EXPECT_GT(coral.x, 0.85f);
  EXPECT_LT(coral.z, 0.5f);
}

}  // namespace
