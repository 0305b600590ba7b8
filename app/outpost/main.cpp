// The game's executable: loads the designer data and the services, then runs the main loop in a
// window, off screen (screenshots) or headless (no GPU at all).
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/outpost/RunOptions.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataCheck.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/SceneWriter.h"
#include "engine/device/Device.h"
#include "engine/device/NotificationPump.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiSystem.h"
#include "game/framework/SceneWorld.h"
#include "game/services/Services.h"

namespace {

std::atomic<bool> g_StopRequested{false};

void RequestStop(int) { g_StopRequested = true; }

// Runs frames at the fixed headless frame time until the bound or a stop signal.
void RunHeadless(eng::World& world, const outpost::RunOptions& options) {
  const float dt = outpost::RunOptions::kHeadlessFrameTime;
  const int frames = options.HeadlessFrames(dt);
  for (int ran = 0; (frames < 0 || ran < frames) && !g_StopRequested; ++ran) world.Frame(dt);
}

int RunOffscreen(eng::Platform& platform, eng::World& world, const outpost::RunOptions& options) {
  eng::OffscreenOptions offscreen;
  int frames = options.HeadlessFrames(offscreen.frameTime);
  offscreen.frames = frames < 0 ? outpost::RunOptions::kDefaultOffscreenFrames : frames;
  offscreen.screenshotFile = options.screenshot;
  offscreen.screenshotEvery = options.screenshotEvery;
  offscreen.screenshotDir = options.screenshotDir;
  return platform.RunOffscreen(world, offscreen);
}

int RunWindowed(eng::Platform& platform, eng::World& world, const outpost::RunOptions& options) {
  eng::WindowOptions window;
  int frames = options.HeadlessFrames(outpost::RunOptions::kHeadlessFrameTime);
  window.maxFrames = frames < 0 ? 0 : frames;
  int status = platform.RunWindowed(world, window);
  if (status != eng::Platform::kNoContext) return status;
  std::cerr << "outpost: no display found; running the headless demo instead\n";
  RunHeadless(world, options);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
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

  // The checker's own check, before any save is touched: data the game cannot build stops here.
  eng::DataLibrary library;
  library.Load(options.contentDir);
  if (const eng::DataErrors errors = eng::DataCheck::Run(library); !errors.Empty()) {
    std::cerr << errors.ToString();
    std::cerr << "outpost: the designer data has errors (" << errors.Count() << "); nothing was started\n";
    return 1;
  }

  eng::device::Device device({.dataDir = options.dataDir, .appVersion = OUTPOST_VERSION});
  eng::device::Device::Scope deviceScope(device);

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

  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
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
