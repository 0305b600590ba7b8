// The game's executable: loads the designer data and the services, then runs the main loop in a
// window, off screen (screenshots) or headless (no GPU at all).
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/outpost/RunOptions.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/SceneWriter.h"
#include "engine/device/Device.h"
#include "engine/device/OffsetClock.h"
#include "engine/device/NotificationPump.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Platform.h"
#include "engine/platform/StopSignal.h"
#include "engine/ui/UiSystem.h"
#include "game/framework/SceneWorld.h"
#include "game/services/Services.h"

namespace {

// Runs frames at the fixed headless frame time until the bound or a stop signal.
void RunHeadless(eng::World& world, const outpost::RunOptions& options) {
  const float dt = outpost::RunOptions::kHeadlessFrameTime;
  const std::int64_t frames = options.FixedFrames(dt);
  for (std::int64_t ran = 0; (frames < 0 || ran < frames) && !eng::StopSignal::Requested(); ++ran) world.Frame(dt);
}

int RunOffscreen(eng::Platform& platform, eng::World& world, const outpost::RunOptions& options) {
  eng::OffscreenOptions offscreen;
  const std::int64_t frames = options.FixedFrames(offscreen.frameTime);
  offscreen.frames = frames < 0 ? outpost::RunOptions::kDefaultOffscreenFrames : frames;
  offscreen.screenshotFile = options.screenshot;
  offscreen.screenshotEvery = options.screenshotEvery;
  offscreen.screenshotDir = options.screenshotDir;
  return platform.RunOffscreen(world, offscreen);
}

int RunWindowed(eng::Platform& platform, eng::World& world, const outpost::RunOptions& options) {
  // A window's frames take real time: --seconds bounds its game time, --frames its frames.
  eng::WindowOptions window;
  if (options.frames) window.maxFrames = *options.frames;
  if (options.seconds) window.maxSeconds = *options.seconds;
  int status = platform.RunWindowed(world, window);
  if (status != eng::Platform::kNoContext) return status;
  std::cerr << "outpost: no display found; running the headless demo instead\n";
  RunHeadless(world, options);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // From the start, so that a signal during loading also ends the run cleanly.
  eng::StopSignal::Install();
  outpost::ParseResult parsed = outpost::ParseRunOptions(argc, argv);
  if (parsed.exitStatus) return *parsed.exitStatus;
  const outpost::RunOptions& options = parsed.options;

  std::error_code error;
  std::filesystem::create_directories(options.dataDir, error);
  if (error) {
    std::cerr << "outpost: cannot create the data folder " << options.dataDir << ": " << error.message() << "\n";
    return 1;
  }
  eng::Log::OpenFile((std::filesystem::path(options.dataDir) / "outpost.log").string());
  eng::Log::Message("outpost " OUTPOST_VERSION " starting; content " + options.contentDir);

  eng::DataLibrary library;
  if (!library.Load(options.contentDir)) {
    std::cerr << library.Errors().ToString();
    std::cerr << "outpost: the designer data has errors (" << library.Errors().Count()
              << "); run outpost-check for the full list\n";
    return 1;
  }

  std::shared_ptr<eng::device::Clock> clock;  // empty: the system clock
  if (options.clockOffset != 0)
    clock = std::make_shared<eng::device::OffsetClock>(eng::device::Clock::System(),
                                                       eng::device::TimeSpan::FromSeconds(options.clockOffset));
  eng::device::Device device({.dataDir = options.dataDir, .clock = clock, .appVersion = OUTPOST_VERSION});
  eng::device::Device::Scope deviceScope(device);
  if (clock) {
    char offset[48];
    std::snprintf(offset, sizeof offset, "%+.3f", options.clockOffset);
    eng::Log::Message(std::string("Device clock moved by ") + offset + " s: it reads " + device.Now().ToText());
  }

  eng::World world(options.seed);
  // Fixed-frame-time runs must replay exactly, so scene preparation may not race the frames.
  world.SetPrepareLoadsInline(options.headless || options.offscreen);
  game::SceneWorld::Scope sceneWorld(world);  // where the scene singletons are looked up
  library.Install(world);
  // Input first: the interface routes the pointer the input module has just updated.
  eng::Input& input = eng::Input::Of(world);
  if (!options.inputScript.empty()) {
    std::string scriptError;
    auto script = eng::InputScript::Load(options.inputScript, scriptError);
    if (!script) {
      std::cerr << "outpost: bad input script: " << scriptError << "\n";
      return 2;
    }
    eng::Log::Message("Input script " + options.inputScript + ": " + std::to_string(script->Events().size()) + " events");
    input.SetScript(std::move(script));
  }
  eng::ui::UiSystem::Of(world);
  world.AddSystem<eng::device::NotificationPump>();
  // Headless runs make no sound: the audio system records what would have played.
  world.AddSystem<eng::audio::AudioSystem>(world);
  game::services::LocalServicesOptions serviceOptions;
  serviceOptions.dataDir = options.dataDir;
  serviceOptions.remoteOverrides = options.remoteOverrides;
  serviceOptions.storeCatalogue = std::filesystem::path(options.contentDir) / "store" / "catalogue.json";
  auto services = game::services::Services::CreateLocal(world, serviceOptions);
  game::services::Services::Scope servicesScope(*services);
  if (!world.LoadScene(options.scene)) {
    std::cerr << "outpost: cannot load the scene '" << options.scene << "'\n";
    return 1;
  }

  int status = 0;
  eng::Platform platform;
  input.Connect(platform);
  if (options.headless) RunHeadless(world, options);
  else if (options.offscreen) status = RunOffscreen(platform, world, options);
  else status = RunWindowed(platform, world, options);

  world.SendAppQuit();
  bool dumped = true;
  if (!options.dumpScene.empty()) dumped = eng::SceneWriter::WriteWorld(world, options.dumpScene);
  std::printf("outpost: %llu frames, %.2f s of game time, %zu objects, %zu components\n",
              static_cast<unsigned long long>(world.GetTime().FrameCount()), world.GetTime().Now(), world.ObjectCount(),
              world.ComponentCount());
  world.Shutdown();
  if (status != 0) return status;
  return dumped ? 0 : 1;
}
