// The offscreen main loop: frames, the final screenshot and screenshots every K frames.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/World.h"
#include "engine/platform/GlContext.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"

namespace {

class Counter : public eng::Component {
 public:
  // One tick per frame in which the component ran, which makes it a frame count for the runs
  // below.
  int ticks = 0;
  bool quit = false;

 protected:
  void OnTick() override { ++ticks; }
  void OnAppQuit() override { quit = true; }
};

TEST(PlatformOffscreen, RunsTheFramesAndWritesTheScreenshots) {
  std::string error;
  {
    // Opens a context merely to learn whether this machine can. It is released before the run
    // starts, and without one the test is skipped instead of failing.
    eng::GlContext::Options probe;
    probe.mode = eng::GlContext::Mode::Offscreen;
    if (!eng::GlContext::Create(probe, error)) GTEST_SKIP() << "no EGL display can be opened here: " << error;
  }
  const std::filesystem::path dir = std::filesystem::path(OUTPOST_BINARY_DIR) / "screenshots" / "platform";
  // Pictures from an earlier run would otherwise satisfy the checks for existing files.
  std::filesystem::remove_all(dir);
  eng::World world;
  auto& counter = world.CreateObject("Counter").AddComponent<Counter>();
  auto& cam = world.CreateObject("Camera").AddComponent<eng::Camera>();
  // With fog off the plain colour fills the empty scene, so the centre pixel has a known value.
  cam.m_FogAsBackground = false;
  cam.m_BackgroundColor = {0.2f, 0.6f, 0.3f, 1};

  eng::Platform platform;
  eng::OffscreenOptions o;
  o.width = 90;
  o.height = 160;
  o.frames = 7;
  o.screenshotFile = (dir / "last.png").string();
  // With 7 frames this writes after frames 3 and 6. Frame 7 is not a multiple of 3 and goes only
  // to the final screenshot.
  o.screenshotEvery = 3;
  o.screenshotDir = (dir / "every").string();
  EXPECT_EQ(platform.RunOffscreen(world, o), 0);
  EXPECT_EQ(counter.ticks, 7);
  EXPECT_FALSE(counter.quit) << "a finished offscreen run is not a quit";
  auto last = eng::Image::LoadFile(o.screenshotFile);
  // The checks below read the image, so a file that did not load has to end the test here.
  ASSERT_TRUE(last);
  EXPECT_EQ(last->width, 90);
  EXPECT_EQ(last->height, 160);
  // The tolerance leaves room for storing the colour in 8 bits, where one step is about 0.004.
  EXPECT_NEAR(last->Pixel(45, 80).y, 0.6f, 0.02f);
  EXPECT_TRUE(std::filesystem::exists(dir / "every" / "frame_00003.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "every" / "frame_00006.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "every" / "frame_00007.png"));
  // The run left the renderer detached: later headless frames need no context.
  ASSERT_NE(world.GetSystem<eng::RenderSystem>(), nullptr);
  EXPECT_FALSE(world.GetSystem<eng::RenderSystem>()->Attached());
  world.Frame(0.02f);
}

TEST(PlatformOffscreen, UnwritableScreenshotIsAFailure) {
  std::string error;
  {
    eng::GlContext::Options probe;
    probe.mode = eng::GlContext::Mode::Offscreen;
    if (!eng::GlContext::Create(probe, error)) GTEST_SKIP() << "no EGL display can be opened here: " << error;
  }
  eng::World world;
  eng::Platform platform;
  eng::OffscreenOptions o;
  o.width = 16;
  o.height = 16;
  o.frames = 1;
  // The proc file system does not let directories be created, so writing fails even for a user
  // with full rights.
  o.screenshotFile = "/proc/no/such/dir/shot.png";
  EXPECT_EQ(platform.RunOffscreen(world, o), 1);
}

}  // namespace

#include <SDL2/SDL.h>

namespace {

class AppHooks : public eng::Component {
 public:
  // Keeps the order of the calls, which the test compares as well as their number.
  std::vector<std::string> calls;

 protected:
  void OnAppPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
  void OnAppFocus(bool focused) override { calls.push_back(focused ? "focus" : "blur"); }
  void OnAppQuit() override { calls.push_back("quit"); }
};

// Events queued before a frame reach the hooks and the pointer signal; a quit ends the run.
TEST(PlatformOffscreen, EventsAreRoutedToHooksAndPointer) {
  std::string error;
  {
    eng::GlContext::Options probe;
    probe.mode = eng::GlContext::Mode::Offscreen;
    if (!eng::GlContext::Create(probe, error)) GTEST_SKIP() << "no EGL display can be opened here: " << error;
  }
  eng::World world;
  auto& hooks = world.CreateObject("App").AddComponent<AppHooks>();
  auto& counter = world.CreateObject("Counter").AddComponent<Counter>();
  eng::Platform platform;
  std::vector<eng::PointerEvent> pointer;
  platform.onPointer.Connect([&](const eng::PointerEvent& e) { pointer.push_back(e); });
  // SDL has one event queue for the whole process, so events left by other tests are dropped
  // first.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  // SDL copies the event into its queue, so the same variable can be filled again afterwards. A
  // result of 1 means it was queued; 0 means a filter dropped it.
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  push(e);
  // SDL_Event is a union, so fields of the previous event would otherwise be read as parts of the
  // next one.
  e = {};
  e.type = SDL_APP_WILLENTERBACKGROUND;
  push(e);
  e = {};
  e.type = SDL_APP_DIDENTERFOREGROUND;
  push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  // SDL counts y from the top: 30 in a picture 200 high becomes 200 - 30 = 170 from the bottom.
  e.button.y = 30;
  push(e);
  eng::OffscreenOptions o;
  o.width = 100;
  o.height = 200;
  o.frames = 5;
  EXPECT_EQ(platform.RunOffscreen(world, o), 0);
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"blur", "pause", "resume"}));
  // Must hold before element 0 is read.
  ASSERT_EQ(pointer.size(), 1u);
  EXPECT_EQ(pointer[0].kind, eng::PointerEvent::Kind::Down);
  EXPECT_EQ(pointer[0].position, glm::vec2(10, 170)) << "origin at the bottom left, as cameras use";
  // The pause was followed by a resume, and the run still gives all five frames.
  EXPECT_EQ(counter.ticks, 5);

  e = {};
  e.type = SDL_QUIT;
  push(e);
  // The same world and platform run a second time, so the hook calls and the tick count carry on
  // from the first run.
  EXPECT_EQ(platform.RunOffscreen(world, o), 0);
  EXPECT_EQ(hooks.calls.back(), "quit");
  EXPECT_EQ(counter.ticks, 5) << "the quit ends the run before its first frame";
}

}  // namespace
