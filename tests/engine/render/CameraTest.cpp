// Camera conversions, culling masks and the main camera lookup, all without a GL context.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

namespace {

struct CameraCase {
  const char* name;
  glm::vec3 position;
  glm::vec3 euler;
  float fov;
  glm::ivec2 screen;
};

class CameraMath : public ::testing::TestWithParam<CameraCase> {
 protected:
  // Builds the camera from the current parameter. The screen size is set as well, since the
  // conversions depend on it. Each call adds another camera to the world, so a test calls it once.
  eng::Camera& Make() {
    const CameraCase& c = GetParam();
    eng::RenderSettings::Of(world).SetScreenSize(c.screen);
    eng::Object& o = world.CreateObject("Cam");
    o.GetTransform().SetPosition(c.position);
    o.GetTransform().SetEulerAngles(c.euler);
    auto& cam = o.AddComponent<eng::Camera>();
    cam.m_FieldOfView = c.fov;
    return cam;
  }
  // Owned by the fixture, so the camera reference returned by Make stays valid for the whole test.
  eng::World world;
};

TEST_P(CameraMath, ScreenPointAtDepthRoundTripsThroughWorld) {
  eng::Camera& cam = Make();
  const glm::ivec2 s = GetParam().screen;
  // x and y are pixels and z is the depth. The points cover the centre, two opposite corners and
  // an uneven spot close to the camera.
  for (glm::vec3 screen : {glm::vec3(s.x * 0.5f, s.y * 0.5f, 10), glm::vec3(0, 0, 3), glm::vec3(s.x, s.y, 25),
                           glm::vec3(s.x * 0.2f, s.y * 0.9f, 0.5f)}) {
    glm::vec3 world = cam.ScreenToWorldPoint(screen);
    glm::vec3 back = cam.WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, screen.x, 1e-2f);
    EXPECT_NEAR(back.y, screen.y, 1e-2f);
    EXPECT_NEAR(back.z, screen.z, 1e-3f);
  }
}

TEST_P(CameraMath, ScreenCentreIsStraightAhead) {
  eng::Camera& cam = Make();
  const glm::ivec2 s = GetParam().screen;
  glm::vec3 ahead = cam.GetTransform().Position() + cam.GetTransform().Forward() * 7.f;
  glm::vec3 p = cam.WorldToScreenPoint(ahead);
  EXPECT_NEAR(p.x, s.x * 0.5f, 1e-2f);
  EXPECT_NEAR(p.y, s.y * 0.5f, 1e-2f);
  // Depth is measured in world units along the view direction, so 7 units ahead reads as 7 and not
  // as a value between 0 and 1.
  EXPECT_NEAR(p.z, 7.f, 1e-4f);
  // Up and right in the world are up and right on the screen.
  EXPECT_GT(cam.WorldToScreenPoint(ahead + cam.GetTransform().Up()).y, p.y);
  EXPECT_GT(cam.WorldToScreenPoint(ahead + cam.GetTransform().Right()).x, p.x);
  // Behind the camera: negative depth.
  EXPECT_LT(cam.WorldToScreenPoint(cam.GetTransform().Position() - cam.GetTransform().Forward()).z, 0.f);
}

TEST_P(CameraMath, ScreenRayPassesThroughWhatIsDrawnAtThatPixel) {
  eng::Camera& cam = Make();
  const glm::ivec2 s = GetParam().screen;
  for (glm::vec2 pixel : {glm::vec2(s.x * 0.5f, s.y * 0.5f), glm::vec2(10, 20), glm::vec2(s.x - 1, s.y * 0.3f)}) {
    eng::Ray ray = cam.ScreenPointToRay(pixel);
    EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
    // Any point on the ray must land on the same pixel; 12 is just a length. Depth is only
    // required to be positive, because away from the centre a point 12 along the ray has a depth
    // below 12.
    glm::vec3 onRay = ray.GetPoint(12.f);
    glm::vec3 p = cam.WorldToScreenPoint(onRay);
    EXPECT_NEAR(p.x, pixel.x, 1e-2f);
    EXPECT_NEAR(p.y, pixel.y, 1e-2f);
    EXPECT_GT(p.z, 0.f);
  }
}

// The last argument names the cases after their name field. GoogleTest needs these to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CameraMath,
                         ::testing::Values(CameraCase{"Level", {0, 0, 0}, {0, 0, 0}, 60, {540, 960}},
                                           CameraCase{"GameRig", {0, 12, -10}, {50, 0, 0}, 50, {540, 960}},
                                           CameraCase{"Turned", {3, 2, 1}, {20, 135, 10}, 35, {1080, 1920}},
                                           CameraCase{"Landscape", {-5, 30, 4}, {80, -60, 0}, 90, {1280, 720}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraAspect, FollowsTheScreenOrTheTarget) {
  eng::World world;
  eng::RenderSettings::Of(world).SetScreenSize({540, 960});
  auto& cam = world.CreateObject("Cam").AddComponent<eng::Camera>();
  EXPECT_FLOAT_EQ(cam.Aspect(), 540.f / 960.f);
  // A target takes the place of the screen: 256 / 128 gives 2, where the screen gave 0.5625.
  cam.SetTarget(std::make_shared<eng::RenderTarget>("Mask", 256, 128));
  EXPECT_FLOAT_EQ(cam.Aspect(), 2.f);
  EXPECT_EQ(cam.PixelSize(), glm::ivec2(256, 128));
}

TEST(CameraLookup, MainCameraIsFoundWhileDisabled) {
  eng::World world;
  // Created first and left enabled, so a lookup that ignored the flag would return this one.
  auto& overlay = world.CreateObject("Overlay").AddComponent<eng::Camera>();
  eng::Object& rig = world.CreateObject("Rig");
  auto& main = rig.AddComponent<eng::Camera>();
  main.m_IsMain = true;
  main.SetEnabled(false);
  // The flagged camera is now off in both ways, by its own switch and by its object, and must
  // still be found.
  rig.SetActive(false);
  EXPECT_EQ(eng::Camera::Main(world), &main);
  main.m_IsMain = false;
  EXPECT_EQ(eng::Camera::Main(world), &overlay) << "without a flagged camera, the first enabled one";
}

TEST(CameraCulling, DrawsOnlyTheNamedLayers) {
  eng::World world;
  auto& cam = world.CreateObject("Cam").AddComponent<eng::Camera>();
  const int circle = eng::Layers::ByName("Circle");
  // A negative index is no usable layer, and the checks below would then mean nothing.
  ASSERT_GE(circle, 0);
  EXPECT_TRUE(cam.Draws(circle));
  EXPECT_TRUE(cam.Draws(eng::Layers::kDefault));
  // Without names the camera draws both layers tested above; naming one leaves the others out.
  cam.m_CullingLayers = {"Circle"};
  EXPECT_TRUE(cam.Draws(circle));
  EXPECT_FALSE(cam.Draws(eng::Layers::kDefault));
  // The list still names Circle, so this shows that an explicit mask wins over it.
  cam.SetCullingMask(0);
  EXPECT_FALSE(cam.Draws(circle));
}

TEST(CameraRenderOnce, RequestLastsUntilTheRendererTakesIt) {
  eng::World world;
  auto& cam = world.CreateObject("CircleCamera").AddComponent<eng::Camera>();
  // A disabled camera can still hold a request, which is how one picture is asked for without
  // drawing in each frame.
  cam.SetEnabled(false);
  EXPECT_FALSE(cam.RenderRequested());
  cam.RenderOnce();
  world.Frame(0.02f);  // headless: no renderer takes it, and nothing breaks
  EXPECT_TRUE(cam.RenderRequested());
  // Stands in for the renderer, which clears the request once it has taken it.
  cam.ClearRenderRequest();
  EXPECT_FALSE(cam.RenderRequested());
}

}  // namespace
