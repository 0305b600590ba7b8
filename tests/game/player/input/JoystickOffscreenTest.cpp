// The joystick of the game scene drawn off screen on a 540 x 960 screen: at rest its ring and knob
// sit low in the middle; with a finger down elsewhere the knob is drawn under the finger and the
// rest place is empty. The pictures are kept (build/screenshots/joystick_*.png) for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/data/DataLibrary.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/framework/SceneWorld.h"
#include "game/player/input/TutorialJoystickView.h"
#include "tests/game/framework/OffscreenShot.h"

namespace game {
namespace {

TEST(JoystickOffscreen, TheKnobIsDrawnAtRestAndUnderTheFinger) {
  eng::DataLibrary data;
  ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << data.Errors().ToString();
  // Pixels from the top left: the rest place of the knob (290 below the centre) and a finger spot.
  const glm::ivec2 rest(270, 480 + 290);
  const glm::ivec2 finger(420, 300);
  struct Shot {
    const char* name;
    bool touch;
  } const shots[] = {{"rest", false}, {"touch", true}};
  std::optional<glm::vec4> restWhenIdle;
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    eng::World world(1);
    SceneWorld::Scope scope(world);
    data.Install(world);
    eng::Input& input = eng::Input::Of(world);
    eng::ui::UiSystem::Of(world);
    ASSERT_TRUE(world.LoadScene("Game"));
    if (shot.touch) input.Queue({eng::PointerEvent::Kind::Down, glm::vec2(finger.x, 960 - finger.y), 1, true});
    const testing_support::OffscreenShot picture =
        testing_support::ShootOffscreen(world, std::string("joystick_") + shot.name, 10);
    if (picture.NoContext()) GTEST_SKIP() << "no offscreen GL context here";
    ASSERT_EQ(picture.status, 0);
    ASSERT_TRUE(picture.image);
    const eng::Image* image = &*picture.image;
    const glm::vec4 atRest = image->Pixel(rest.x, rest.y);
    const glm::vec4 atFinger = image->Pixel(finger.x, finger.y);
    if (!shot.touch) {
      // The knob is a light disc over the dark sky.
      EXPECT_GT(atRest.x, 0.8f);
      EXPECT_GT(atRest.z, 0.8f);
      EXPECT_LT(atFinger.x, 0.5f) << "nothing drawn where no finger is";
      restWhenIdle = atRest;
    } else {
      EXPECT_GT(atFinger.x, 0.8f) << "the knob follows the finger";
      EXPECT_GT(atFinger.z, 0.8f);
      EXPECT_LT(atRest.x, 0.5f) << "the rest place is empty while the base is away";
    }
    world.Shutdown();
  }
}

TEST(JoystickOffscreen, TheTutorialHandIsDrawnOnItsFigureOfEight) {
  eng::DataLibrary data;
  ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << data.Errors().ToString();
  eng::World world(1);
  SceneWorld::Scope scope(world);
  data.Install(world);
  eng::Input::Of(world);
  eng::ui::UiSystem::Of(world);
  ASSERT_TRUE(world.LoadScene("Game"));
  world.Frame(1.f / 60);
  TutorialJoystickView* view = TutorialJoystickView::Instance();
  ASSERT_NE(view, nullptr);
  view->Show();
  // 36 frames, 0.6 s: the first quarter of a 2.4 s figure, the hand in the middle.
  const testing_support::OffscreenShot picture = testing_support::ShootOffscreen(world, "joystick_tutorial", 36);
  if (picture.NoContext()) GTEST_SKIP() << "no offscreen GL context here";
  ASSERT_EQ(picture.status, 0);
  EXPECT_TRUE(view->IsAnimating());
  ASSERT_TRUE(picture.image);
  const eng::Image* image = &*picture.image;
  // The yellow hand hangs below its fingertip, which is on the joystick's centre (270, 770 from
  // the top left) at this moment.
  int yellow = 0;
  for (int y = 780; y < 850; y += 2)
    for (int x = 250; x < 330; x += 2) {
      const glm::vec4 p = image->Pixel(x, y);
      if (p.x > 0.8f && p.y > 0.6f && p.z < 0.4f) ++yellow;
    }
  EXPECT_GT(yellow, 20);
  world.Shutdown();
}

}  // namespace
}  // namespace game
