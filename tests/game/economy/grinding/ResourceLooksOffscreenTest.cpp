// The shipped resources on a portrait phone screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"
#include "game/framework/SceneWorld.h"
#include "game/economy/grinding/GrindCurrency.h"
#include "game/world/revive/Revivable.h"
#include "tests/game/economy/grinding/ShippedResourceSupport.h"
#include "tests/game/framework/OffscreenShot.h"

namespace game {
namespace {

// Five resources in a row under the game's kind of camera, at the phone's portrait size: each one
// stands out from the ground and from the others. The picture is kept for people to look at.
TEST(ResourceLooksOffscreen, TheResourcesReadApartOnAPortraitScreen) {
  const auto& resources = testing_support::kShippedResources;
  eng::DataLibrary data;
  ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << data.Errors().ToString();
  eng::World world(1);
  SceneWorld::Scope scope(world);
  data.Install(world);
  eng::RenderSettings::Of(world).fog.enabled = false;

  eng::Object& camObject = world.CreateObject("Camera");
  camObject.GetTransform().SetPosition({0, 16, -15.5f});
  camObject.GetTransform().SetEulerAngles({52, 0, 0});
  auto& camera = camObject.AddComponent<eng::Camera>();
  camera.m_IsMain = true;
  camera.m_FogAsBackground = false;
  camera.m_BackgroundColor = {0.49f, 0.78f, 0.34f, 1};  // the planet's grass

  std::vector<glm::vec3> spots;
  for (std::size_t i = 0; i < resources.size(); ++i) {
    // A zigzag down the screen, the way a planet scatters them.
    const glm::vec3 at(i % 2 == 0 ? -2.2f : 2.2f, 0, 3.2f - 3.2f * static_cast<float>(i));
    const eng::Template* t = data.FindTemplate(resources[i].id);
    ASSERT_NE(t, nullptr) << resources[i].id;
    eng::Object* o = world.Instantiate(*t, at, glm::quat(1, 0, 0, 0));
    ASSERT_NE(o, nullptr);
    o->GetComponent<GrindCurrency>()->m_Revivable->Init(true);
    spots.push_back(at + glm::vec3(0, 0.6f, 0));
  }

  const testing_support::OffscreenShot shot = testing_support::ShootOffscreen(world, "resources", 2);
  if (shot.NoContext()) GTEST_SKIP() << "no offscreen GL context here";
  ASSERT_EQ(shot.status, 0);
  ASSERT_TRUE(shot.image);
  const eng::Image* img = &*shot.image;

  std::vector<glm::vec4> seen;
  for (std::size_t i = 0; i < spots.size(); ++i) {
    SCOPED_TRACE(resources[i].id);
    const glm::vec3 s = camera.WorldToScreenPoint(spots[i]);
    ASSERT_GT(s.x, 20);
    ASSERT_LT(s.x, 520);
    ASSERT_GT(s.y, 20);
    ASSERT_LT(s.y, 940);
    // The average over a small square around the resource's centre.
    const int x = int(s.x), y = img->height - 1 - int(s.y);
    const glm::vec4 mean = img->Average(x - 6, y - 6, x + 6, y + 6);
    EXPECT_GT(glm::length(glm::vec3(mean) - glm::vec3(camera.m_BackgroundColor)), 0.15f) << "stands out from the ground";
    seen.push_back(mean);
  }
  for (std::size_t a = 0; a < seen.size(); ++a)
    for (std::size_t b = a + 1; b < seen.size(); ++b)
      EXPECT_GT(glm::length(glm::vec3(seen[a]) - glm::vec3(seen[b])), 0.08f)
          << resources[a].id << " and " << resources[b].id << " look alike";
  world.Shutdown();
}

}  // namespace
}  // namespace game
