// The shipped zone templates drawn for real, off screen: the picture (kept under build/screenshots)
// shows an input zone half filled with its label, an output zone, a structure's need with its
// price label and its ring 60 % full, a currency spot with its batch, a pile of units and a text
// bubble, at a phone's portrait size.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/JsonScene.h"
#include "engine/data/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/needs/DisplayNeedCompletion.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/economy/needs/WorldBuildingInfoBuble.h"
#include "game/economy/zones/CurrencyZone_Dropable.h"
#include "game/economy/zones/CurrencyZone_Pickable.h"
#include "tests/support/OffscreenScene.h"

namespace game {
namespace {

// The test finds its objects by these names and paths, such as Bridge/Need, so a renamed object
// has to be renamed there too. House stands at the same position as Output, which puts the text
// bubble at the output zone. Need has no position of its own and so stays with Bridge.
constexpr const char* kScene = R"({"objects": [
  {"name": "Look", "components": [{"type": "Environment", "m_FogStart": 20, "m_FogEnd": 48, "m_FogColor": "#bfe6f5"}]},
  {"name": "Sun", "rotation": [52, -35, 0], "components": [{"type": "DirectionalLight", "m_Intensity": 0.62}]},
  {"name": "MainCamera", "position": [0, 17, -16.5], "rotation": [46, 0, 0],
   "components": [{"type": "Camera", "m_IsMain": true, "m_FieldOfView": 52}]},
  {"name": "Island", "components": [{"type": "MeshRenderer", "m_Model": "island"}]},
  {"name": "Input", "template": "zone_drop", "position": [-3, 0, 3.5]},
  {"name": "Output", "template": "zone_pick", "position": [3, 0, 3.5]},
  {"name": "Bridge", "position": [0, 0, -1], "children": [{"name": "Need", "template": "zone_need"}]},
  {"name": "Spot", "template": "zone_currency_spot", "position": [-3.5, 0, -5.5]},
  {"name": "Pile", "template": "zone_unit_pile", "position": [3.5, 0, -5.5]},
  {"name": "House", "position": [3, 0, 3.5], "children": [{"name": "Status", "template": "zone_info_bubble"}]}]})";

// Pixels of the ring's progress green.
int RingPixels(const eng::Image& img) {
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // Channels are scaled to the range 0 to 255 so that the limits below can be read as ordinary
      // colour values.
      const glm::vec4 p = img.Pixel(x, y) * 255.0f;
      // The comparison adds 1 or 0. A pixel of (120, 220, 140) counts, while (120, 190, 140) is
      // not green enough and (200, 220, 140) has too much red. A change of the ring's colour, the
      // light or the fog can move pixels out of these limits.
      n += p.y > 200 && p.x > 80 && p.x < 160 && p.z > 100 && p.z < 180;
    }
  return n;
}

TEST(ZonesOffscreen, ZonesNeedsAndSpotsDraw) {
  OffscreenScene screen({540, 960}, 5);
  // A machine that cannot open a display skips the test instead of failing it. This has to come
  // before the scene is built and the renderer is used.
  if (!screen.HasContext()) GTEST_SKIP() << "no EGL display can be opened here: " << screen.ContextError();
  ASSERT_TRUE(screen.Build("zones offscreen scene", kScene));
  eng::World& world = screen.world;
  eng::DataLibrary& data = screen.data;
  eng::RenderSystem& renderer = screen.Renderer();

  auto* input = world.Find("Input")->GetComponent<CurrencyZone_Dropable>();
  auto* output = world.Find("Output")->GetComponent<CurrencyZone_Pickable>();
  auto* need = world.Find("Bridge/Need")->GetComponent<NeedCurrency>();
  auto* ring = world.Find("Bridge/Need/Ring")->GetComponent<DisplayNeedCompletion>();
  auto* status = world.Find("House/Status")->GetComponent<WorldBuildingInfoBuble>();
  // Everything below uses these pointers freely, so a missing component stops the test here.
  ASSERT_TRUE(input && output && need && ring && status);
  // One frame runs before the zones are filled and the need is enabled.
  world.Frame(1.f / 60);
  input->FillSlot(3);
  output->FillSlot(4);
  need->SetEnabled(true);
  const CurrencyData* wood = data.Find<CurrencyData>("Wood");
  eng::Object* unit = world.Instantiate(*wood->m_Template, glm::vec3(0, 0, -6), glm::quat(1, 0, 0, 0));
  // The unit is made by hand from the currency's template and set passive before it is handed to
  // the need as a payment.
  unit->GetComponent<Currency>()->SetPassive();
  // Six of the ten units are paid, which is the 0.6 expected of the ring further down.
  need->GiveCurrency(*unit->GetComponent<Currency>(), 6);  // of 10
  // Called directly, since no astronaut walks into the ring in this scene.
  ring->OnEnter();
  // The text mixes plain characters with a sprite tag, so the picture shows both in one label.
  status->SetText("2/3 <sprite name=\"Worker\">");
  status->Show();
  // 150 frames of 1/60 s make 2.5 s, time enough for the units to land and for the ring to fill up
  // to its new progress. Reading earlier would catch them on the way.
  for (int i = 0; i < 150; ++i) world.Frame(1.f / 60);
  EXPECT_EQ(input->GetCurrencyAmount(*wood), 3);
  EXPECT_NEAR(ring->GetShownProgress(), 0.6f, 0.01f);

  // The screen is read after the last frame, so the picture and the pixel count show the settled
  // scene.
  eng::Image img = renderer.ReadScreen();
  std::filesystem::path dir = std::filesystem::path(OUTPOST_BINARY_DIR) / "screenshots";
  // Does nothing when the folder already exists, so repeated runs simply write the picture again.
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(img.WritePng((dir / "zones_needs_and_spots.png").string()));
  // The limit is a small part of the 540 x 960 picture, 518400 pixels in all. It proves that the
  // ring is visible, not that its shape is exact.
  EXPECT_GT(RingPixels(img), 800) << "the progress ring is drawn on the ground";
}

}  // namespace
}  // namespace game
