// The fog mask camera: off until the discs change, then one render framing every disc, published
// to the main view's ground fog; the planet map switches the fog off.
#include <glm/geometric.hpp>

#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/world/bubbles/CircleCamera.h"
#include "game/framework/FSMManager.h"
#include "tests/game/world/bubbles/CircleTestSupport.h"

namespace game {
namespace {

class CircleCameraTest : public testing_support::CircleTest {
 protected:
  CircleCameraTest() { camera = &world.CreateObject("CircleCamera").AddComponent<CircleCamera>(); }
  CircleCamera* camera = nullptr;
};

TEST_F(CircleCameraTest, DrawsTheDiscsOnceAfterTheyChangeAndPublishesTheMask) {
  eng::Camera* cam = camera->GetCamera();
  ASSERT_NE(cam, nullptr);
  EXPECT_FALSE(cam->Enabled());
  EXPECT_TRUE(cam->m_Orthographic);
  EXPECT_EQ(cam->m_CullingLayers, (std::vector<std::string>{"Circle"}));
  ASSERT_TRUE(cam->Target());
  const eng::FogMask& mask = eng::RenderSettings::Of(world).fogMask;
  Frame();
  EXPECT_FALSE(cam->RenderRequested()) << "nothing to draw yet";
  EXPECT_FALSE(mask.enabled);

  AddCircle({-10, 4, 6});
  AddCircle({12, -3, 3});
  Frame();
  EXPECT_TRUE(cam->RenderRequested());
  EXPECT_FALSE(camera->m_IsDirty);
  ASSERT_TRUE(mask.enabled);
  EXPECT_EQ(mask.texture, cam->Target()->Texture());
  // Every disc, fog ring included, falls inside the mask's picture.
  for (glm::vec3 edge : {glm::vec3(-10 - 7.6f, 0, 4), glm::vec3(12 + 4.6f, 0, -3), glm::vec3(-10, 0, 4 + 7.6f)}) {
    const glm::vec4 clip = mask.viewProj * glm::vec4(edge, 1);
    EXPECT_LT(std::abs(clip.x / clip.w), 1.f) << edge.x << ", " << edge.z;
    EXPECT_LT(std::abs(clip.y / clip.w), 1.f) << edge.x << ", " << edge.z;
  }
  EXPECT_GT(cam->GetTransform().Position().y, 10);

  cam->ClearRenderRequest();
  Frames(2);
  EXPECT_FALSE(cam->RenderRequested()) << "no change, no render";

  FSMManager::onGamePhaseChanged.Emit(GamePhase::GAME, GamePhase::META_VIEW);
  EXPECT_FALSE(mask.enabled) << "the planet map has no ground fog";
}

}  // namespace
}  // namespace game
