// The shipped unit templates and world labels drawn for real, off screen: the picture (kept under
// build/screenshots) shows every kind's unit on its base, a structure's cost label and the HUB's
// label wrapped over two rows, at a phone's portrait size.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/JsonScene.h"
#include "engine/data/Template.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/currency/WorldCurrencyUI.h"
#include "game/economy/currency/WorldHUBCurrencyUI.h"
#include "tests/support/OffscreenScene.h"

namespace game {
namespace {

// The object names matter: the test finds the labels by the paths "Structure/Cost" and "HUB/Hub",
// so renaming an object here breaks those lookups.
constexpr const char* kScene = R"({"objects": [
  {"name": "Look", "components": [{"type": "Environment", "m_FogStart": 20, "m_FogEnd": 48, "m_FogColor": "#bfe6f5"}]},
  {"name": "Sun", "rotation": [52, -35, 0], "components": [{"type": "DirectionalLight", "m_Intensity": 0.62}]},
  {"name": "MainCamera", "position": [0, 17, -16.5], "rotation": [46, 0, 0],
   "components": [{"type": "Camera", "m_IsMain": true, "m_FieldOfView": 52}]},
  {"name": "Island", "components": [{"type": "MeshRenderer", "m_Model": "island"}]},
  {"name": "Structure", "position": [-2.5, 0, 3], "children": [{"name": "Cost", "template": "world_currency_ui"}]},
  {"name": "HUB", "position": [3, 0, 4], "children": [{"name": "Hub", "template": "world_hub_currency_ui"}]}]})";

// Places one unit of each kind, fills both labels, runs some frames, then checks the label layout
// through the object tree. The picture's pixels are not compared: the test only requires that the
// file is written, and the look is left to a person.
TEST(CurrencyOffscreen, UnitsAndLabelsDraw) {
  OffscreenScene screen({540, 960}, 3);
  // A machine that cannot open a display skips the test instead of failing it.
  if (!screen.HasContext()) GTEST_SKIP() << "no EGL display can be opened here: " << screen.ContextError();
  ASSERT_TRUE(screen.Build("currency offscreen scene", kScene));
  eng::World& world = screen.world;
  eng::DataLibrary& data = screen.data;
  eng::RenderSystem& renderer = screen.Renderer();

  const char* kinds[] = {"Money", "RVTicket", "Wood", "Metal", "Gold", "Diamond", "Fish", "Plank"};
  for (int i = 0; i < 8; ++i) {
    const auto* kind = data.Find<CurrencyData>(kinds[i]);
    ASSERT_NE(kind, nullptr);
    // Lays the units out in two rows of four, 1.6 apart. The row comes from integer division, so i
    // / 4 must be done before the cast: i = 5 gives column 1 and row 1, which is x = -0.8 and z =
    // -1.9. The quaternion (1, 0, 0, 0) has w first and means no rotation.
    const glm::vec3 at(-2.4f + 1.6f * static_cast<float>(i % 4), 0, -0.3f - 1.6f * static_cast<float>(i / 4));
    ASSERT_NE(world.Instantiate(*kind->m_Template, at, glm::quat(1, 0, 0, 0)), nullptr) << kinds[i];
  }
  auto* cost = world.Find("Structure/Cost")->GetComponent<WorldCurrencyUI>();
  auto* hub = world.Find("HUB/Hub")->GetComponent<WorldHUBCurrencyUI>();
  ASSERT_TRUE(cost && hub);
  // A line is registered with the kind's record and from then on addressed by its key.
  cost->RegisterCurrency(data.Find<CurrencyData>("Wood"));
  cost->RegisterCurrency(data.Find<CurrencyData>("Metal"));
  cost->SetCurrency("Wood", 25);
  // The string form shows progress towards a cost, which a single number could not.
  cost->SetCurrency("Metal", std::string("3/10"));
  // Four kinds are one more than a row holds, which forces the wrap checked below.
  for (const char* k : {"Wood", "Gold", "Diamond", "Fish"}) hub->RegisterCurrency(data.Find<CurrencyData>(k));
  hub->SetCurrency("Wood", 1250);
  hub->SetCurrency("Gold", 48);
  hub->SetCurrency("Diamond", 7);
  hub->SetCurrency("Fish", 12);
  // A third of a second of frames lets the layout take in the new lines before anything is
  // measured or drawn to the picture.
  for (int i = 0; i < 20; ++i) world.Frame(1.f / 60);

  // The cost label grew with its two lines, and the HUB label holds a row of three and a row of one.
  auto* costPlate = world.Find("Structure/Cost/Background")->GetComponent<eng::ui::UiRect>();
  EXPECT_GT(costPlate->RectSize().x, 200);
  EXPECT_EQ(world.Find("HUB/Hub/Background/Row1")->ChildCount(), 3u);
  EXPECT_EQ(world.Find("HUB/Hub/Background/Row2")->ChildCount(), 1u);
  // The unused row stays in the tree and is only hidden, so it can still be found by its path.
  EXPECT_FALSE(world.Find("HUB/Hub/Background/Row3")->ActiveSelf());

  eng::Image img = renderer.ReadScreen();
  std::filesystem::path dir = std::filesystem::path(OUTPOST_BINARY_DIR) / "screenshots";
  // Does nothing when the folder is already there, so the test can be run again in the same build
  // directory.
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(img.WritePng((dir / "currency_units_and_labels.png").string()));
}

}  // namespace
}  // namespace game
