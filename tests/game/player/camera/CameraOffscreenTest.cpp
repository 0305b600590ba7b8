// The game scene's camera drawn off screen on a 540 x 960 screen, following the astronaut in
// the normal and the zoomed-out framing. The pictures are kept (build/screenshots/camera_*.png)
// for people to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <glm/geometric.hpp>

#include "engine/data/DataLibrary.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/player/camera/MainCamera.h"
#include "game/framework/FSMManager.h"
#include "game/player/Player.h"
#include "tests/game/framework/GameTestSupport.h"
#include "tests/game/framework/OffscreenShot.h"

namespace game {
namespace {

class CameraOffscreen : public testing_support::GameTest {};

TEST_F(CameraOffscreen, FollowsTheAstronautNormalAndZoomedOut) {
  eng::DataLibrary data;
  ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << data.Errors().ToString();
  InstallServices();
  data.Install(world);
  eng::Input::Of(world);
  eng::ui::UiSystem::Of(world);
  ASSERT_TRUE(world.LoadScene("Game"));
  for (int i = 0; i < 600 && (!FSMManager::Instance() || FSMManager::Instance()->CurrentPhase != GamePhase::GAME); ++i)
    Frame();
  ASSERT_EQ(FSMManager::Instance()->CurrentPhase, GamePhase::GAME);
  float normalDistance = 1;
  decltype(eng::Image::LoadFile("")) normalShot;
  for (bool zoomed : {false, true}) {
    SCOPED_TRACE(zoomed ? "zoomed out" : "normal");
    if (zoomed) MainCamera::Instance()->ZoomOut();
    testing_support::OffscreenShot shot =
        testing_support::ShootOffscreen(world, std::string("camera_") + (zoomed ? "zoomed" : "normal"), 90);
    if (shot.NoContext()) GTEST_SKIP() << "no offscreen GL context here";
    ASSERT_EQ(shot.status, 0);
    EXPECT_FLOAT_EQ(MainCamera::Instance()->GetZoomFactor(), zoomed ? 3.f : 1.f);
    ASSERT_TRUE(shot.image);
    auto image = std::move(shot.image);
    // The astronaut stays in the middle of the screen in both framings, and the zoomed-out camera
    // stands three times as far from him. (The picture's colours depend on the planet's content,
    // so they are kept for people to look at, not checked.)
    Player* player = Player::Instance();
    ASSERT_NE(player, nullptr);
    const eng::Camera* camera = MainCamera::Instance()->m_Camera.Get();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 onScreen = camera->WorldToScreenPoint(player->GetTransform().Position());
    EXPECT_NEAR(onScreen.x, 270.f, 60.f);
    EXPECT_GT(onScreen.y, 960.f * 0.25f);
    EXPECT_LT(onScreen.y, 960.f * 0.75f);
    const float distance = glm::distance(camera->GetTransform().Position(), player->GetTransform().Position());
    if (!zoomed) normalDistance = distance;
    else EXPECT_NEAR(distance / normalDistance, 3.f, 0.3f);
    if (zoomed) {
      // The wider view shows a different picture.
      int changed = 0;
      for (int y = 0; y < 960; y += 16)
        for (int x = 0; x < 540; x += 16) {
          const glm::vec4 d = image->Pixel(x, y) - normalShot->Pixel(x, y);
          changed += std::abs(d.x) + std::abs(d.y) + std::abs(d.z) > 0.1f;
        }
      EXPECT_GT(changed, 34 * 60 / 4);
    } else {
      normalShot = std::move(image);
    }
  }
  world.Shutdown();
}

}  // namespace
}  // namespace game
