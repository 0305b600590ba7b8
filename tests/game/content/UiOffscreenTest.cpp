// The demo overlay drawn for real, off screen: a tap on its button is seen, and the picture
// (kept under build/screenshots) shows the panel, the coloured button, text and colour icons.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/input/Input.h"
#include "engine/platform/GlContext.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"

namespace {

TEST(UiOffscreen, DemoOverlayDrawsAndTakesATap) {
  eng::GlContext::Options o;
  o.mode = eng::GlContext::Mode::Offscreen;
  o.width = 540;
  o.height = 960;
  std::string error;
  auto context = eng::GlContext::Create(o, error);
  if (!context) GTEST_SKIP() << "no EGL display can be opened here: " << error;
  eng::World world(3);
  eng::DataLibrary data;
  ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data"));
  data.Install(world);
  eng::RenderSettings::Of(world).SetScreenSize({540, 960});
  eng::Input& input = eng::Input::Of(world);
  eng::ui::UiSystem& ui = eng::ui::UiSystem::Of(world);
  auto& renderer = world.AddSystem<eng::RenderSystem>(world);
  renderer.Attach();
  renderer.SetOffscreenScreen({540, 960});
  ASSERT_TRUE(world.LoadScene("Demo"));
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

  eng::Image img = renderer.ReadScreen();
  std::filesystem::path dir = std::filesystem::path(OUTPOST_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(img.WritePng((dir / "ui_demo.png").string()));
  renderer.Detach();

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
  eng::GlContext::Options o;
  o.mode = eng::GlContext::Mode::Offscreen;
  o.width = 1080;
  o.height = 1920;
  std::string error;
  auto context = eng::GlContext::Create(o, error);
  if (!context) GTEST_SKIP() << "no EGL display can be opened here: " << error;
  eng::World world(3);
  eng::DataLibrary data;
  ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data"));
  data.Install(world);
  eng::RenderSettings::Of(world).SetScreenSize({1080, 1920});
  eng::ui::UiSystem& ui = eng::ui::UiSystem::Of(world);
  auto& renderer = world.AddSystem<eng::RenderSystem>(world);
  renderer.Attach();
  renderer.SetOffscreenScreen({1080, 1920});
  ASSERT_TRUE(world.LoadScene("Demo"));
  for (int i = 0; i < 3; ++i) world.Frame(1.f / 60);
  EXPECT_TRUE(ui.IsOverUi({380, 1060})) << "the button, at twice its 540 x 960 position";
  EXPECT_FALSE(ui.IsOverUi({380, 800}));
  eng::Image img = renderer.ReadScreen();
  std::filesystem::path dir = std::filesystem::path(OUTPOST_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(img.WritePng((dir / "ui_demo_2x.png").string()));
  renderer.Detach();
  glm::vec4 coral = img.Pixel(240, img.height - 1 - 1024);
  EXPECT_GT(coral.x, 0.85f);
  EXPECT_LT(coral.z, 0.5f);
}

}  // namespace
