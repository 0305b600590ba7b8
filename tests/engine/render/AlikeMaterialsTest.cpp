// Renderers whose own materials draw alike share one instanced draw; ones that differ do not.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/GlContext.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

namespace {

// Used for the context, the screen and the pixel positions alike, so these have to change
// together.
constexpr int kSize = 64;

TEST(AlikeMaterials, OwnInstancesThatDrawAlikeShareOneDrawAndDifferentOnesKeepTheirLook) {
  eng::GlContext::Options o;
  o.mode = eng::GlContext::Mode::Offscreen;
  o.width = o.height = kSize;
  std::string error;
  // Declared before the world, so the context is still there when the world is destroyed.
  auto context = eng::GlContext::Create(o, error);
  if (!context) GTEST_SKIP() << "no EGL display can be opened here: " << error;
  eng::World world;
  eng::RenderSettings::Of(world).SetScreenSize({kSize, kSize});
  auto& renderer = world.AddSystem<eng::RenderSystem>(world);
  renderer.Attach();
  renderer.SetOffscreenScreen({kSize, kSize});

  eng::Object& eye = world.CreateObject("Eye");
  // The squares face towards negative z, so the eye stands on that side of them.
  eye.GetTransform().SetPosition({0, 0, -5});
  auto& cam = eye.AddComponent<eng::Camera>();
  cam.m_IsMain = true;
  cam.m_FogAsBackground = false;
  cam.m_BackgroundColor = {0, 0, 0, 1};
  // One square, facing the eye, drawn twice: left and right of the middle.
  eng::MeshBuilder b;
  const glm::vec4 white(1);
  b.Triangle({-0.7f, -1, 0}, {0.7f, -1, 0}, {0.7f, 1, 0}, {0, 0, -1}, white);
  b.Triangle({-0.7f, -1, 0}, {0.7f, 1, 0}, {-0.7f, 1, 0}, {0, 0, -1}, white);
  eng::MeshPtr square = b.Build("Square");
  // Both renderers start from this green material. OwnMaterial gives each its own instance, so
  // later changes do not reach the base or the other square.
  auto base = std::make_shared<eng::Material>("Lit", "Base");
  base->SetColor({0, 1, 0, 1});
  std::vector<eng::MeshRenderer*> squares;
  for (float x : {-1.2f, 1.2f}) {
    eng::Object& o = world.CreateObject("Square");
    o.GetTransform().SetPosition({x, 0, 0});
    auto& r = o.AddComponent<eng::MeshRenderer>();
    r.SetMesh(square);
    r.SetSharedMaterials({base});
    // Each animates its own instance and ends where the other is.
    r.OwnMaterial().SetFloat("_ColorCutoff", 0.3f);
    // The two instances are separate objects that end with equal values. Sharing a draw therefore
    // has to depend on what the materials hold, not on which object they are.
    r.OwnMaterial().SetFloat("_ColorCutoff", 1.f);
    squares.push_back(&r);
  }
  world.Frame(1.f / 60);
  EXPECT_EQ(renderer.LastStats().drawCalls, 1) << "alike own materials are one run";
  EXPECT_EQ(renderer.LastStats().instances, 2);

  // Changes the left square's instance alone, so the pair no longer matches and needs two draws.
  squares[0]->OwnMaterial().SetColor({1, 0, 0, 1});
  world.Frame(1.f / 60);
  EXPECT_EQ(renderer.LastStats().drawCalls, 2) << "a material that changed draws on its own";
  const eng::Image img = renderer.ReadScreen();
  const glm::vec4 left = img.Pixel(kSize / 4, kSize / 2), right = img.Pixel(3 * kSize / 4, kSize / 2);
  EXPECT_GT(left.x, 0.1f);
  // Compares channels with each other, because lighting decides how bright the colours come out.
  EXPECT_GT(left.x, 4 * left.y) << "the left square is red";
  EXPECT_GT(right.y, 0.1f);
  EXPECT_GT(right.y, 4 * right.x) << "the right square stays green";
  // Lets the renderer go while its context still exists.
  renderer.Detach();
}

}  // namespace
