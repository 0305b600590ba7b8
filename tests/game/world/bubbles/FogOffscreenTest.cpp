// The ground fog drawn from the bubble mask, through the real offscreen back end: dense outside
// the bubbles, clear inside them and around the player, soft at the border.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/platform/GlContext.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "game/world/bubbles/Circle.h"
#include "game/world/bubbles/CircleCamera.h"
#include "game/world/bubbles/CircleManager.h"
#include "game/framework/SceneWorld.h"

namespace game {
namespace {

class FogOffscreen : public ::testing::Test {
 protected:
  // The context comes first because the renderer draws through it, and the scope is entered once
  // its world exists. Without a display the test is skipped here, leaving the world and renderer
  // unset.
  void SetUp() override {
    eng::GlContext::Options o;
    o.mode = eng::GlContext::Mode::Offscreen;
    o.width = 320;
    o.height = 320;
    std::string error;
    m_Context = eng::GlContext::Create(o, error);
    if (!m_Context) GTEST_SKIP() << "no EGL display can be opened here: " << error;
    m_World = std::make_unique<eng::World>(5);
    m_Scope.emplace(*m_World);
    eng::RenderSettings& settings = eng::RenderSettings::Of(*m_World);
    settings.SetScreenSize(m_Context->DrawableSize());
    // Switches off the renderer's own fog setting, so that it cannot tint the sampled pixels.
    settings.fog.enabled = false;
    m_Renderer = &m_World->AddSystem<eng::RenderSystem>(*m_World);
    m_Renderer->Attach();
    m_Renderer->SetOffscreenScreen(m_Context->DrawableSize());
  }
  // Also runs after a skipped SetUp, hence the null check. The order reverses SetUp: the renderer
  // detaches while its world and context still exist, and the context goes last.
  void TearDown() override {
    if (m_Renderer) m_Renderer->Detach();
    m_Scope.reset();
    m_World.reset();
    m_Context.reset();
  }

  std::unique_ptr<eng::GlContext> m_Context;
  std::unique_ptr<eng::World> m_World;
  std::optional<SceneWorld::Scope> m_Scope;
  eng::RenderSystem* m_Renderer = nullptr;
};

TEST_F(FogOffscreen, FogCoversTheGroundOutsideTheBubblesOnly) {
  eng::World& world = *m_World;
  // Straight down on a flat dark green ground.
  eng::Object& camObj = world.CreateObject("MainCamera");
  // From 40 up with a 60 degree view, the square picture reaches about 23 units (40 * tan 30) each
  // way from the origin, so the ground points sampled from above are all in frame.
  camObj.GetTransform().SetPosition({0, 40, 0});
  camObj.GetTransform().SetEulerAngles({90, 0, 0});
  eng::Camera& main = camObj.AddComponent<eng::Camera>();
  main.m_IsMain = true;
  main.m_FieldOfView = 60;
  main.m_CullingLayers = {"Default"};
  main.m_FogAsBackground = false;
  main.m_BackgroundColor = {0, 0, 0, 1};

  eng::PrimitiveDesc slab;
  slab.size = {80, 0.2f, 80};
  // The slab is 0.2 thick and lowered by half of that, which puts its top at y = 0, the height of
  // the sampled ground points.
  slab.placement = glm::translate(glm::mat4(1), glm::vec3(0, -0.1f, 0));
  slab.color = {0.15f, 0.45f, 0.2f, 1};
  eng::MeshBuilder b;
  b.Add(slab);
  world.CreateObject("Ground").AddComponent<eng::MeshRenderer>().SetMesh(b.Build("ground"));

  auto& manager = world.CreateObject("CircleManager").AddComponent<CircleManager>();
  manager.m_FogOffset = 1;
  manager.m_FogBorderThickness = 1.5f;
  auto& fog = world.CreateObject("CircleCamera").AddComponent<CircleCamera>();
  fog.m_FogColor = {0.9f, 0.9f, 0.95f, 1};
  fog.m_FogDensity = 0.95f;
  ASSERT_NE(fog.GetCamera(), nullptr);
  EXPECT_FALSE(fog.GetCamera()->Enabled()) << "the mask camera draws only when asked";

  // Sets position, kind and radius in that order. No bubble here is passive; the flag marks the
  // player's own.
  auto addCircle = [&](glm::vec3 p, float r, bool player) -> Circle& {
    eng::Object& o = world.CreateObject(player ? "Bubble" : "Circle_Spot");
    o.GetTransform().SetPosition(p);
    Circle& c = o.AddComponent<Circle>();
    c.Init(player, false);
    c.Refresh(r);
    return c;
  };
  // The two bubbles overlap: their centres are about 9.2 apart and their radii add up to 12. The
  // sample at (0, 0, 1) lies about 5.1 from the first and 4.1 from the second, inside both.
  addCircle({-5, 0, 0}, 7, false);
  addCircle({4, 0, 2}, 5, false);
  Circle& player = addCircle({12, 0, -11}, 2.5f, true);
  for (int i = 0; i < 3; ++i) world.Frame(1.f / 30);

  eng::Image img = m_Renderer->ReadScreen();
  std::filesystem::path dir = std::filesystem::path(OUTPOST_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(img.WritePng((dir / "bubble_fog.png").string()));
  // Screen points count up from the bottom and image rows down from the top, so y = 0 reads row
  // 319 of 320. Both img and the camera are captured by reference, so later calls sample the
  // newest picture from the current view.
  auto at = [&](glm::vec3 w) {
    glm::vec3 s = main.WorldToScreenPoint(w);
    return img.Pixel(int(s.x), img.height - 1 - int(s.y));
  };
  // The two tests leave a gap between them: a half-fogged pixel is neither. The slab's own colour
  // counts as clear, since its green 0.45 exceeds its red 0.15 by more than 0.15.
  auto foggy = [](glm::vec4 c) { return c.x > 0.75f && c.y > 0.75f && c.z > 0.75f; };
  auto clear = [](glm::vec4 c) { return c.y > c.x + 0.15f && c.x < 0.35f; };
  EXPECT_TRUE(clear(at({-5, 0, 0}))) << "inside the first bubble";
  EXPECT_TRUE(clear(at({4, 0, 2}))) << "inside the second";
  EXPECT_TRUE(clear(at({0, 0, 1}))) << "where the two meet";
  EXPECT_TRUE(clear(at({12, 0, -11}))) << "around the player";
  EXPECT_TRUE(foggy(at({-5, 0, 14}))) << "far outside";
  EXPECT_TRUE(foggy(at({15, 0, 10})));
  // This point is 7 from the player and about 13 and 15 from the other two centres, so it is
  // outside all three circles.
  EXPECT_TRUE(foggy(at({5, 0, -11}))) << "between the player and the bubbles";
  // The edge is soft: half way across the fog ring the ground shows through the fog.
  const glm::vec4 edge = at({-5 - 7.35f, 0, 0});
  // The sample lies 7.35 from the first bubble's centre, just past its radius of 7, and must be
  // neither full fog nor plain ground.
  EXPECT_FALSE(foggy(edge) || clear(edge)) << edge.x << " " << edge.y << " " << edge.z;

  // The player walks away: the mask is drawn again and the fog closes behind him.
  player.GetTransform().SetPosition({12, 0, 12});
  // The new place is about 12.8 from the centre of the nearer fixed bubble, whose radius is 5, so
  // clear ground there can come from the player's bubble alone.
  player.Refresh(2.5f);
  for (int i = 0; i < 2; ++i) world.Frame(1.f / 30);
  img = m_Renderer->ReadScreen();
  img.WritePng((dir / "bubble_fog_moved.png").string());
  EXPECT_TRUE(clear(at({12, 0, 12})));
  EXPECT_TRUE(foggy(at({12, 0, -11})));

  // From the game's own angle the border walls stand along the outline and nothing red or green
  // of the mask shows.
  camObj.GetTransform().SetPosition({0, 17, -24});
  // Pitched down 40 degrees from a height of 17, the view's centre meets the ground near z = -3.7,
  // close to the near edge of the first bubble.
  camObj.GetTransform().SetEulerAngles({40, 0, 0});
  world.Frame(1.f / 30);
  img = m_Renderer->ReadScreen();
  img.WritePng((dir / "bubble_fog_angled.png").string());
  // The wall sample is 7.05 from the first bubble's centre and 0.3 up, just past its radius of 7;
  // the inside sample is ground 3 from the same centre. Comparing the two in one picture avoids
  // relying on an absolute blue value.
  const glm::vec4 wall = at({-5, 0.3f, -7.05f}), inside = at({-5, 0, -3});
  EXPECT_GT(wall.z, inside.z + 0.1f) << "the wall's blue shows over the ground";
}

}  // namespace
}  // namespace game
