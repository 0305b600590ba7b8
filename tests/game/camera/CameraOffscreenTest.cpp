// The game scene's camera drawn off screen on a 540 x 960 screen, following the astronaut in
// the normal and the zoomed-out framing. The pictures are kept (build/screenshots/camera_*.png)
// for people to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/data/DataLibrary.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/camera/MainCamera.h"
#include "game/framework/FSMManager.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

class CameraOffscreen : public testing_support::GameTest {};

TEST_F(CameraOffscreen, FollowsTheAstronautNormalAndZoomedOut) {
  eng::DataLibrary data;
  ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << data.Errors().ToString();
  const auto dir = std::filesystem::path(OUTPOST_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  InstallServices();
  data.Install(world);
  eng::Input::Of(world);
  eng::ui::UiSystem::Of(world);
  ASSERT_TRUE(world.LoadScene("Game"));
  for (int i = 0; i < 600 && (!FSMManager::Instance() || FSMManager::Instance()->CurrentPhase != GamePhase::GAME); ++i)
    Frame();
  ASSERT_EQ(FSMManager::Instance()->CurrentPhase, GamePhase::GAME);
  for (bool zoomed : {false, true}) {
    SCOPED_TRACE(zoomed ? "zoomed out" : "normal");
    if (zoomed) MainCamera::Instance()->ZoomOut();
    eng::OffscreenOptions options;
    options.frames = 90;
    const std::string file = (dir / (std::string("camera_") + (zoomed ? "zoomed" : "normal") + ".png")).string();
    options.screenshotFile = file;
    eng::Platform platform;
    const int status = platform.RunOffscreen(world, options);
    if (status == eng::Platform::kNoContext) GTEST_SKIP() << "no offscreen GL context here";
    ASSERT_EQ(status, 0);
    EXPECT_FLOAT_EQ(MainCamera::Instance()->GetZoomFactor(), zoomed ? 3.f : 1.f);
    auto image = eng::Image::LoadFile(file);
    ASSERT_TRUE(image);
    // Pixels from the top left. Near the player the ground shows in both framings; far to the
    // side it fills the normal view, while the zoomed-out view shows the whole planet smaller,
    // with sky around it.
    const glm::vec4 nearPlayer = image->Pixel(270, 540);
    const glm::vec4 side = image->Pixel(60, 600);
    EXPECT_GT(nearPlayer.y, nearPlayer.x) << "ground near the player";
    EXPECT_GT(nearPlayer.y, nearPlayer.z);
    if (zoomed) EXPECT_LT(side.y, side.z) << "sky beside the planet";
    else EXPECT_GT(side.y, side.z) << "ground across the view";
  }
  world.Shutdown();
}

}  // namespace
}  // namespace game
