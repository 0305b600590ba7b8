// Renders small scenes through the real offscreen back end and checks the pictures.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/platform/GlContext.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

namespace {

// Creates the screenshots folder on each call, which does nothing when it already exists, so a
// test can pass the result straight to WritePng.
std::string OutputPath(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(OUTPOST_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// Gives each test a 160 by 240 offscreen context, a world and an attached renderer. The context is
// made first and released last, because the renderer needs it for as long as it is attached.
class OffscreenRender : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::GlContext::Options o;
    o.mode = eng::GlContext::Mode::Offscreen;
    o.width = 160;
    o.height = 240;
    std::string error;
    m_Context = eng::GlContext::Create(o, error);
    // Skipping returns from SetUp with the world and renderer still null. The test body is then
    // not run, but TearDown is.
    if (!m_Context) GTEST_SKIP() << "no EGL display can be opened here: " << error;
    m_World = std::make_unique<eng::World>(7);
    eng::RenderSettings::Of(*m_World).SetScreenSize(m_Context->DrawableSize());
    m_Renderer = &m_World->AddSystem<eng::RenderSystem>(*m_World);
    m_Renderer->Attach();
    m_Renderer->SetOffscreenScreen(m_Context->DrawableSize());
  }
  // Detach comes while both the world and the context still exist; the context goes last. The null
  // check covers a SetUp that was skipped.
  void TearDown() override {
    if (m_Renderer) m_Renderer->Detach();
    m_World.reset();
    m_Context.reset();
  }

  eng::Camera& AddCamera(glm::vec3 position, glm::vec3 euler) {
    eng::Object& o = m_World->CreateObject("Camera");
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetEulerAngles(euler);
    auto& c = o.AddComponent<eng::Camera>();
    c.m_IsMain = true;
    // Fog is kept out of the background and the clear colour is black, so the tests can recognise
    // an empty pixel by channels close to zero.
    c.m_FogAsBackground = false;
    c.m_BackgroundColor = {0, 0, 0, 1};
    return c;
  }

  std::unique_ptr<eng::GlContext> m_Context;
  std::unique_ptr<eng::World> m_World;
  // Not owned: the render system was added to the world and is reached through this pointer only
  // while that world lives.
  eng::RenderSystem* m_Renderer = nullptr;
};

TEST_F(OffscreenRender, ColouredBoxAppearsWhereTheCameraSeesIt) {
  eng::RenderSettings::Of(*m_World).fog.enabled = false;
  // From z = -6 with no rotation the camera looks along +z, towards the boxes around z = 0.
  AddCamera({0, 0, -6}, {0, 0, 0});
  // A red box left of the centre, a blue one right of it.
  auto box = [&](const char* name, glm::vec3 pos, glm::vec4 color) {
    eng::PrimitiveDesc p;
    p.size = glm::vec3(1.2f);
    p.color = color;
    eng::MeshBuilder b;
    b.Add(p);
    eng::Object& o = m_World->CreateObject(name);
    o.GetTransform().SetPosition(pos);
    auto& r = o.AddComponent<eng::MeshRenderer>();
    r.SetMesh(b.Build(name));
    return &r;
  };
  box("Red", {-1.2f, 0, 0}, {1, 0, 0, 1});
  box("Blue", {1.2f, 0, 0}, {0, 0, 1, 1});
  m_World->Frame(1.f / 60);
  eng::Image img = m_Renderer->ReadScreen();
  ASSERT_EQ(img.width, 160);
  ASSERT_EQ(img.height, 240);
  img.WritePng(OutputPath("boxes.png"));

  eng::Camera& cam = *eng::Camera::Main(*m_World);
  auto at = [&](glm::vec3 world) {
    glm::vec3 s = cam.WorldToScreenPoint(world);
    // Screen y grows upwards while image rows grow downwards, hence the flip: in a picture 240
    // high, y = 0 reads row 239 and y = 120 reads row 119.
    return img.Pixel(int(s.x), img.height - 1 - int(s.y));  // the picture's rows start at the top
  };
  // A box of size 1.2 centred on z = 0 reaches from -0.6 to 0.6, so z = -0.6 is the face turned to
  // the camera. The loose bounds below test which channel dominates, not an exact shade.
  glm::vec4 red = at({-1.2f, 0, -0.6f}), blue = at({1.2f, 0, -0.6f}), corner = img.Pixel(2, 2);
  EXPECT_GT(red.x, 0.3f);
  EXPECT_LT(red.z, 0.1f);
  EXPECT_GT(blue.z, 0.3f);
  EXPECT_LT(blue.x, 0.1f);
  EXPECT_LT(corner.x + corner.y + corner.z, 0.05f) << "the background stays clear";
}

}  // namespace

#include "engine/data/DataLibrary.h"

namespace {

// The demo landscape from its data folder: loads, renders a second of play, keeps the picture.
TEST_F(OffscreenRender, DemoSceneRendersALitLandscape) {
  // What SetUp made at 160 by 240 is released first and then rebuilt at 540 by 960. This body runs
  // only if SetUp got a context, so failing to get one here is an error and not a skip.
  TearDown();
  eng::GlContext::Options o;
  o.mode = eng::GlContext::Mode::Offscreen;
  o.width = 540;
  o.height = 960;
  std::string error;
  m_Context = eng::GlContext::Create(o, error);
  ASSERT_TRUE(m_Context) << error;
  m_World = std::make_unique<eng::World>(3);
  eng::DataLibrary data;
  ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data"));
  // Installed before LoadScene, which looks up "Demo" in the world by name.
  data.Install(*m_World);
  eng::RenderSettings::Of(*m_World).SetScreenSize({540, 960});
  m_Renderer = &m_World->AddSystem<eng::RenderSystem>(*m_World);
  m_Renderer->Attach();
  m_Renderer->SetOffscreenScreen({540, 960});
  ASSERT_TRUE(m_World->LoadScene("Demo"));
  // Thirty steps of 1/30 s make one second; the picture and the statistics are read after the last
  // of them.
  for (int i = 0; i < 30; ++i) m_World->Frame(1.f / 30);
  eng::Image img = m_Renderer->ReadScreen();
  ASSERT_TRUE(img.WritePng(OutputPath("demo.png")));
  EXPECT_GT(m_Renderer->LastStats().instances, 30);
  EXPECT_GT(m_Renderer->LastStats().particles, 5);
}

}  // namespace

#include "engine/core/Layers.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

namespace {

// A disc on the "Circle" layer is seen only by the mask camera, which draws once when asked, after
// the frame's updates, into its own target; the main view does not show it.
TEST_F(OffscreenRender, CircleLayerGoesOnlyToTheOnDemandMaskCamera) {
  eng::RenderSettings::Of(*m_World).fog.enabled = false;
  // Ten units up and pitched by 90 degrees, the camera looks straight down at the origin, where
  // the disc will lie.
  eng::Camera& main = AddCamera({0, 10, 0}, {90, 0, 0});
  main.m_CullingLayers = {"Default"};
  eng::Object& maskObj = m_World->CreateObject("CircleCamera");
  maskObj.GetTransform().SetPosition({0, 10, 0});
  maskObj.GetTransform().SetEulerAngles({90, 0, 0});
  auto& mask = maskObj.AddComponent<eng::Camera>();
  mask.m_CullingLayers = {"Circle"};
  // Clearing to zero alpha lets the alpha channel alone tell covered pixels from empty ones.
  mask.m_BackgroundColor = {0, 0, 0, 0};
  mask.SetTarget(std::make_shared<eng::RenderTarget>("Mask", 64, 64));
  // Disabled, so the frame loop passes it over until RenderOnce asks for a single draw.
  mask.SetEnabled(false);

  eng::PrimitiveDesc disc;
  disc.shape = eng::PrimitiveShape::Disc;
  disc.size = {4, 0, 4};
  eng::MeshBuilder b;
  b.Add(disc);
  eng::Object& circle = m_World->CreateObject("Circle_0");
  circle.SetLayer("Circle");
  auto& r = circle.AddComponent<eng::MeshRenderer>();
  r.SetMesh(b.Build("disc"));
  r.SetSharedMaterial(0, std::make_shared<eng::Material>("Circle", "CircleMat"));
  eng::Material& own = r.OwnMaterial();
  own.SetColor("_FillColor", {1, 0, 0, 1});
  own.SetVector("_Center", {0, 0, 0, 0});
  own.SetFloat("_Radius", 1.5f);
  own.SetFloat("_Thickness", 0.2f);

  m_World->Frame(1.f / 60);
  EXPECT_TRUE(m_Renderer->ReadTarget(mask).Empty()) << "a disabled camera draws nothing until asked";
  // Only leaves a request; the next Frame carries it out and clears it, which is why
  // RenderRequested is false afterwards.
  mask.RenderOnce();
  m_World->Frame(1.f / 60);
  EXPECT_FALSE(mask.RenderRequested());
  eng::Image target = m_Renderer->ReadTarget(mask);
  ASSERT_EQ(target.width, 64);
  target.WritePng(OutputPath("circle_mask.png"));
  // Pixel (32, 32) is the middle of the 64 by 64 target and looks at the origin, the centre of the
  // disc.
  glm::vec4 centre = target.Pixel(32, 32), corner = target.Pixel(1, 1);
  EXPECT_GT(centre.x, 0.9f);
  EXPECT_GT(centre.w, 0.9f);
  EXPECT_LT(corner.w, 0.05f) << "outside the radius the mask stays empty";
  eng::Image screen = m_Renderer->ReadScreen();
  // (80, 120) is the middle of the 160 by 240 screen. The main camera stands in the same place as
  // the mask camera, so the red disc would show here if its layer list were ignored.
  EXPECT_LT(screen.Pixel(80, 120).x, 0.05f) << "the main camera does not draw the Circle layer";
}

}  // namespace

namespace {

// A line and a cloud of particles show in their colours where the camera puts them.
TEST_F(OffscreenRender, LinesAndParticlesAreDrawnInTheirColours) {
  eng::RenderSettings::Of(*m_World).fog.enabled = false;
  eng::Camera& cam = AddCamera({0, 0, -6}, {0, 0, 0});
  auto& line = m_World->CreateObject("FishingLine").AddComponent<eng::LineRenderer>();
  line.SetPositions({{-2, 1.5f, 0}, {2, 1.5f, 0}});
  line.m_Width = 0.3f;
  line.m_Color = {0, 1, 0, 1};
  eng::Object& fxObj = m_World->CreateObject("Puff");
  fxObj.GetTransform().SetPosition({0, -1.5f, 0});
  auto& fx = fxObj.AddComponent<eng::ParticleSystem>();
  // With automatic play off, Emit(3) is the sole source of particles, so the count at the end can
  // be exact. Zero speed and zero radius keep all three at the object's position, and a life of 10
  // s far outlasts the one frame.
  fx.m_PlayOnAwake = false;
  fx.m_StartSpeed = 0;
  fx.m_ShapeRadius = 0;
  fx.m_StartSize = 1.2f;
  // Equal start and end colours make the expected colour independent of a particle's age.
  fx.m_StartColor = fx.m_EndColor = {1, 1, 0, 1};
  fx.m_StartLifetime = 10;
  fx.Emit(3);
  m_World->Frame(1.f / 60);
  eng::Image img = m_Renderer->ReadScreen();
  img.WritePng(OutputPath("line_particles.png"));
  auto at = [&](glm::vec3 w) {
    glm::vec3 s = cam.WorldToScreenPoint(w);
    return img.Pixel(int(s.x), img.height - 1 - int(s.y));
  };
  // The line runs at y = 1.5 and the puff sits at y = -1.5; the origin is 1.5 units from both and
  // must stay black.
  glm::vec4 onLine = at({0.5f, 1.5f, 0}), puff = at({0, -1.5f, 0}), between = at({0, 0, 0});
  EXPECT_GT(onLine.y, 0.9f);
  EXPECT_LT(onLine.x, 0.1f);
  EXPECT_GT(puff.x, 0.8f);
  EXPECT_GT(puff.y, 0.8f);
  EXPECT_LT(puff.z, 0.1f);
  EXPECT_LT(between.x + between.y + between.z, 0.05f);
  EXPECT_EQ(m_Renderer->LastStats().particles, 3);
}

}  // namespace
