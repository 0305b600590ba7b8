// The shipped tools in the astronaut's hand on a portrait phone screen, under the game's kind of
// camera: each tool's head stands out from the ground, and the golden tool reads as gold next to the
// normal one. The picture is kept for people to look at.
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
#include "game/player/tools/Tool.h"
#include "tests/game/framework/OffscreenShot.h"

namespace game {
namespace {

TEST(ToolLooksOffscreen, TheToolsReadInTheHandAndTheGoldenOneShines) {
  struct Shown {
    const char* tool;
    bool golden;
    glm::vec3 head;  // where the tool's head is, in the tool's own space
  };
  const std::vector<Shown> shown = {{"tool_axe", false, {0, 0.15f, 0.7f}},
                                    {"tool_pickaxe", false, {0, 0.1f, 0.74f}},
                                    {"tool_fishing_rod", false, {0, 0, 0.2f}},
                                    {"tool_axe", true, {0, 0.15f, 0.7f}}};
  eng::DataLibrary data;
  ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << data.Errors().ToString();
  eng::World world(1);
  SceneWorld::Scope scope(world);
  data.Install(world);
  eng::RenderSettings::Of(world).fog.enabled = false;

  eng::Object& camObject = world.CreateObject("Camera");
  camObject.GetTransform().SetPosition({0, 9, -8.5f});
  camObject.GetTransform().SetEulerAngles({46, 0, 0});
  auto& camera = camObject.AddComponent<eng::Camera>();
  camera.m_IsMain = true;
  camera.m_FieldOfView = 52;
  camera.m_FogAsBackground = false;
  camera.m_BackgroundColor = {0.49f, 0.78f, 0.34f, 1};  // the planet's grass

  std::vector<eng::Object*> heads;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const glm::vec3 at(i % 2 == 0 ? -1.4f : 1.4f, 0, 2.2f - 2.6f * static_cast<float>(i / 2));
    eng::Object* astronaut = world.Instantiate(*data.FindTemplate("astronaut"), at, glm::quat(1, 0, 0, 0));
    ASSERT_NE(astronaut, nullptr);
    astronaut->GetTransform().SetEulerAngles({0, i % 2 == 0 ? -90.0f : 90.0f, 0});  // side on, tool outwards
    eng::Object* arm = astronaut->Find("Body/ArmR");
    ASSERT_NE(arm, nullptr);
    eng::Object& hand = world.CreateObject("Hand", arm);
    hand.GetTransform().SetLocalPosition({0, -0.55f, 0.05f});
    eng::Object* tool = world.Instantiate(*data.FindTemplate(shown[i].tool), &hand);
    ASSERT_NE(tool, nullptr) << shown[i].tool;
    tool->GetComponent<Tool>()->SetGolden(shown[i].golden);
    eng::Object& head = world.CreateObject("Head", tool);
    head.GetTransform().SetLocalPosition(shown[i].head);
    heads.push_back(&head);
  }

  const testing_support::OffscreenShot shot = testing_support::ShootOffscreen(world, "tools", 2);
  if (shot.NoContext()) GTEST_SKIP() << "no offscreen GL context here";
  ASSERT_EQ(shot.status, 0);
  ASSERT_TRUE(shot.image);
  const eng::Image* img = &*shot.image;

  std::vector<glm::vec3> colours;
  for (std::size_t i = 0; i < heads.size(); ++i) {
    SCOPED_TRACE(shown[i].tool + std::string(shown[i].golden ? " (golden)" : ""));
    const glm::vec3 s = camera.WorldToScreenPoint(heads[i]->GetTransform().Position());
    ASSERT_GT(s.x, 10);
    ASSERT_LT(s.x, 530);
    ASSERT_GT(s.y, 10);
    ASSERT_LT(s.y, 950);
    const int x = int(s.x), y = img->height - 1 - int(s.y);
    const glm::vec3 mean = glm::vec3(img->Average(x - 2, y - 2, x + 2, y + 2));
    EXPECT_GT(glm::length(mean - glm::vec3(camera.m_BackgroundColor)), 0.15f) << "the head stands out from the ground";
    colours.push_back(mean);
  }
  // Gold is warm: much more red than blue, unlike the steel head of the normal axe.
  EXPECT_GT(colours[3].x - colours[3].z, 0.3f);
  EXPECT_LT(colours[0].x - colours[0].z, 0.2f);
  world.Shutdown();
}

}  // namespace
}  // namespace game
