// The game's executable: loads the designer data, then runs the main loop headless (a window and
// off-screen rendering plug in here through the platform module).
#include <atomic>
#include <csignal>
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
#include "engine/device/NotificationPump.h"
#include "game/services/Services.h"

namespace {

std::atomic<bool> g_StopRequested{false};

void RequestStop(int) { g_StopRequested = true; }

// Runs frames at the fixed headless frame time until the bound or a stop signal.
int RunHeadless(eng::World& world, const outpost::RunOptions& options) {
  const float dt = outpost::RunOptions::kHeadlessFrameTime;
  const int frames = options.HeadlessFrames(dt);
  int ran = 0;
  while ((frames < 0 || ran < frames) && !g_StopRequested) {
    world.Frame(dt);
    ++ran;
  }
  return ran;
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

  eng::DataLibrary library;
  if (!library.Load(options.contentDir)) {
    std::cerr << library.Errors().ToString();
    std::cerr << "outpost: the designer data has errors (" << library.Errors().Count()
              << "); run outpost-check for the full list\n";
    return 1;
  }

  eng::device::Device device({.dataDir = options.dataDir, .appVersion = OUTPOST_VERSION});
  eng::device::Device::Scope deviceScope(device);

  eng::World world(options.seed);
  library.Install(world);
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

  if (!options.headless) eng::Log::Message("this build has no window yet; running headless");
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  int ran = RunHeadless(world, options);

  world.SendAppQuit();
  bool dumped = true;
  if (!options.dumpScene.empty()) dumped = eng::SceneWriter::WriteWorld(world, options.dumpScene);
  std::printf("outpost: %d frames, %.2f s of game time, %zu objects, %zu components\n", ran,
              world.GetTime().Now(), world.ObjectCount(), world.ComponentCount());
  world.Shutdown();
  return dumped ? 0 : 1;
}
