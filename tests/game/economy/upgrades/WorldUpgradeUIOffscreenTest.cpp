// The shipped upgrade widget drawn for real, off screen, above three stand-in machines: one the
// player can pay, one waiting for a video, one with a video ready, and the rising texts of a
// level-up. The picture (kept under build/screenshots) is checked at a phone's portrait size.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/JsonScene.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/upgrades/StatUpgradeUI.h"
#include "game/economy/upgrades/WorldUpgradeUI.h"
#include "tests/support/OffscreenScene.h"

namespace game {
namespace {

// Four empty objects stand in for machines, each with the shipped widget as a child named Upgrade.
// The test finds the widgets by these names, so renaming an object here means changing the lookup
// too. The camera stands high behind them, pitched down 46 degrees.
constexpr const char* kScene = R"({"objects": [
  {"name": "Look", "components": [{"type": "Environment", "m_FogStart": 20, "m_FogEnd": 48, "m_FogColor": "#bfe6f5"}]},
  {"name": "Sun", "rotation": [52, -35, 0], "components": [{"type": "DirectionalLight", "m_Intensity": 0.62}]},
  {"name": "MainCamera", "position": [0, 17, -16.5], "rotation": [46, 0, 0],
   "components": [{"type": "Camera", "m_IsMain": true, "m_FieldOfView": 52}]},
  {"name": "Island", "components": [{"type": "MeshRenderer", "m_Model": "island"}]},
  {"name": "Buyable", "position": [-3, 0, 3], "children": [{"name": "Upgrade", "template": "world_upgrade_ui"}]},
  {"name": "Loading", "position": [3, 0, 3], "children": [{"name": "Upgrade", "template": "world_upgrade_ui"}]},
  {"name": "Video", "position": [-3, 0, -2], "children": [{"name": "Upgrade", "template": "world_upgrade_ui"}]},
  {"name": "Stats", "position": [3, 0, -3], "children": [{"name": "Upgrade", "template": "world_upgrade_ui"}]}]})";

TEST(WorldUpgradeUIOffscreen, LooksDrawLegibly) {
  OffscreenScene screen({540, 960}, 3);
  // Drawing needs a graphics context, so a machine without one skips the test instead of failing
  // it. This has to come before the scene is built.
  if (!screen.HasContext()) GTEST_SKIP() << "no EGL display can be opened here: " << screen.ContextError();
  ASSERT_TRUE(screen.Build("upgrade widget offscreen scene", kScene));
  eng::World& world = screen.world;
  eng::RenderSystem& renderer = screen.Renderer();

  // Takes the name of a top-level object in kScene and returns the widget on its Upgrade child.
  auto widget = [&](const char* _Name) { return world.Find(std::string(_Name) + "/Upgrade")->GetComponent<WorldUpgradeUI>(); };
  // The arguments are the level, the icon, the price, whether the player can pay and whether a
  // video is ready. With both flags false, as for Loading, the widget shows its waiting look.
  widget("Buyable")->RefreshUpgrade(2, "Money", 40, true, false);
  widget("Loading")->RefreshUpgrade(3, "Money", 120, false, false);
  widget("Video")->RefreshUpgrade(2, "Wood", 1500, false, true);
  WorldUpgradeUI* stats = widget("Stats");
  stats->RefreshUpgrade(5, "Money", 2400, true, false);
  // The texts are created before the launch, which has nothing to raise without them.
  stats->InitStatTexts({"Speed +", "Capacity +"});
  stats->LaunchUpgradeAnimation();
  // Thirty frames of 1/60 s are half a second, short enough to leave the rising texts in
  // mid-flight for the picture; the IsAnimating check below confirms it.
  for (int i = 0; i < 30; ++i) world.Frame(1.f / 60);
  EXPECT_EQ(widget("Loading")->GetLook(), WorldUpgradeUI::Look::LOADING);
  EXPECT_TRUE(stats->m_StatUpgradeUI->IsAnimating());

  eng::Image img = renderer.ReadScreen();
  std::filesystem::path dir = std::filesystem::path(OUTPOST_BINARY_DIR) / "screenshots";
  // Does nothing when the folder already exists, so repeated runs simply write the picture again.
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(img.WritePng((dir / "world_upgrade_ui.png").string()));
}

}  // namespace
}  // namespace game
