// The game's executable: loads the designer data and the services, then runs the main loop in a
// window, off screen (screenshots) or headless (no GPU at all).
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/common/ContentLocator.h"
#include "app/outpost/GameTimeClock.h"
#include "app/outpost/RunOptions.h"
#include "autoplay/Autoplay.h"
#include "autoplay/view/GameScreenView.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataCheck.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/SceneWriter.h"
#include "engine/device/Device.h"
#include "engine/device/OffsetClock.h"
#include "engine/device/NotificationPump.h"
#include "engine/device/SdlDeviceHost.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Platform.h"
#include "engine/platform/StopSignal.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdScreen.h"
#include "game/framework/SceneWorld.h"
#include "game/framework/feedback/FeedbackJournal.h"
#include "game/services/AdScript.h"
#include "game/services/PurchaseScript.h"
#include "game/services/ScriptedPurchaseConfirmer.h"
#include "game/shop/ui/PurchaseSheet.h"
#include "game/services/ScriptedAdPresenter.h"
#include "game/services/Services.h"

namespace {

// Runs frames at the fixed headless frame time until the bound, a stop signal or the end of an
// autoplay run.
void RunHeadless(eng::World& world, const outpost::RunOptions& options, const autoplay::Autoplay* agent) {
  const float dt = outpost::RunOptions::kHeadlessFrameTime;
  const std::int64_t frames = options.FixedFrames(dt);
  for (std::int64_t ran = 0; (frames < 0 || ran < frames) && !eng::StopSignal::Requested() && !(agent && agent->Finished());
       ++ran)
    world.Frame(dt);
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

int RunWindowed(eng::Platform& platform, eng::World& world, const outpost::RunOptions& options,
                const autoplay::Autoplay* agent) {
  // A window's frames take real time: --seconds bounds its game time, --frames its frames.
  eng::WindowOptions window;
  if (options.frames) window.maxFrames = *options.frames;
  if (options.seconds) window.maxSeconds = *options.seconds;
  window.iconFile = outpost::ContentLocator::WindowIcon().string();
  if (!options.record.empty()) {
    // A recording replays headless: the same screen and the same clock, frame for frame.
    window.fixedFrameTime = outpost::RunOptions::kHeadlessFrameTime;
    window.resizable = false;
    window.highDpi = false;
  }
  int status = platform.RunWindowed(world, window);
  if (status != eng::Platform::kNoContext) return status;
  std::cerr << "outpost: no display found; running the headless demo instead\n";
  RunHeadless(world, options, agent);
  return 0;
}

// A window shows adverts on the advert screen; headless and off-screen runs answer by script.
std::shared_ptr<game::services::AdPresenter> MakeAdPresenter(const outpost::RunOptions& options, bool windowed) {
  if (options.ads == "screen" || (options.ads.empty() && windowed)) return std::make_shared<game::ScreenAdPresenter>();
  auto scripted = std::make_shared<game::services::ScriptedAdPresenter>();
  std::string error;
  if (!options.ads.empty())
    if (auto outcomes = game::services::ParseAdScript(options.ads, error))
      for (game::services::AdOutcome outcome : *outcomes) scripted->QueueOutcome(outcome);
  return scripted;
}

// A window asks on the confirmation sheet; headless and off-screen runs answer by script.
std::shared_ptr<game::services::PurchaseConfirmer> MakePurchaseConfirmer(const outpost::RunOptions& options, bool windowed) {
  if (options.purchases == "sheet" || (options.purchases.empty() && windowed)) return std::make_shared<game::ScreenPurchaseConfirmer>();
  auto scripted = std::make_shared<game::services::ScriptedPurchaseConfirmer>();
  std::string error;
  if (!options.purchases.empty())
    if (auto decisions = game::services::ParsePurchaseScript(options.purchases, error))
      for (game::services::PurchaseDecision decision : *decisions) scripted->QueueDecision(decision);
  return scripted;
}

}  // namespace

int main(int argc, char** argv) {
  // From the start, so that a signal during loading also ends the run cleanly.
  eng::StopSignal::Install();
  outpost::ParseResult parsed = outpost::ParseRunOptions(argc, argv);
  if (parsed.exitStatus) return *parsed.exitStatus;
  outpost::RunOptions& options = parsed.options;
  const outpost::ContentLocator::Result content = outpost::ContentLocator::Find(options.contentDir);
  if (content.dir.empty()) {
    std::cerr << "outpost: " << content.error << "\n";
    return 1;
  }
  options.contentDir = content.dir.string();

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

  std::shared_ptr<eng::device::DeviceHost> host;
  if (!options.headless && !options.offscreen) host = std::make_shared<eng::device::SdlDeviceHost>();
  std::shared_ptr<eng::device::Clock> clock;  // empty: the system clock
  if (options.clockOffset != 0)
    clock = std::make_shared<eng::device::OffsetClock>(eng::device::Clock::System(),
                                                       eng::device::TimeSpan::FromSeconds(options.clockOffset));
  eng::device::Device device({.dataDir = options.dataDir, .clock = clock, .host = host, .appVersion = OUTPOST_VERSION});
  eng::device::Device::Scope deviceScope(device);
  if (clock) {
    char offset[48];
    std::snprintf(offset, sizeof offset, "%+.3f", options.clockOffset);
    eng::Log::Message(std::string("Device clock moved by ") + offset + " s: it reads " + device.Now().ToText());
  }

  eng::World world(options.seed);
  if (options.headless || options.offscreen)
    device.SetClock(std::make_shared<outpost::GameTimeClock>(world, device.Now()));  // from the moved clock, if moved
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
  std::unique_ptr<eng::InputRecorder> recorder;
  if (!options.record.empty()) {
    recorder = std::make_unique<eng::InputRecorder>(world, input);
    std::string recordError;
    if (!recorder->Open(options.record, recordError)) {
      std::cerr << "outpost: cannot record: " << recordError << "\n";
      return 2;
    }
  }
  eng::ui::UiSystem::Of(world);
  world.AddSystem<eng::device::NotificationPump>();
  // A window plays on the sound card and vibrates or opens pages through SDL; headless and off
  // screen runs record what would have been heard and felt.
  const bool windowed = !options.headless && !options.offscreen;
  auto& audio = world.AddSystem<eng::audio::AudioSystem>(
      world, windowed ? eng::audio::AudioSystem::OpenDeviceOutput() : std::make_unique<eng::audio::RecordingAudioOutput>());
  if (!options.feedbackLog.empty() && !game::FeedbackJournal::Open(options.feedbackLog)) {
    std::cerr << "outpost: cannot write the feedback log " << options.feedbackLog << "\n";
    return 1;
  }
  game::services::LocalServicesOptions serviceOptions;
  serviceOptions.dataDir = options.dataDir;
  serviceOptions.remoteOverrides = options.remoteOverrides;
  serviceOptions.storeCatalogue = std::filesystem::path(options.contentDir) / "store" / "catalogue.json";
  serviceOptions.publisherValues = std::filesystem::path(options.contentDir) / "remote" / "publisher_values.json";
  serviceOptions.adPresenter = MakeAdPresenter(options, windowed);
  serviceOptions.adFill = !options.noAdFill;
  serviceOptions.purchaseConfirmer = MakePurchaseConfirmer(options, windowed);
  auto services = game::services::Services::CreateLocal(world, serviceOptions);
  game::services::Services::Scope servicesScope(*services);
  if (!world.LoadScene(options.scene)) {
    std::cerr << "outpost: cannot load the scene '" << options.scene << "'\n";
    return 1;
  }

  // The agent's finger goes where a touch goes: into the input queue, applied at the next frame.
  autoplay::Autoplay* agent = nullptr;
  if (options.autoplay) {
    agent = &world.AddSystem<autoplay::Autoplay>(
        world, std::make_unique<autoplay::GameScreenView>(world), [&input](const eng::PointerEvent& e) { input.Queue(e); },
        autoplay::AutoplayOptions{.seed = options.seed, .reportPath = options.report});
    std::string reportError;
    if (!agent->Open(reportError)) {
      std::cerr << "outpost: cannot write the report: " << reportError << "\n";
      return 2;
    }
  }
  int status = 0;
  eng::Platform platform;
  input.Connect(platform);
  // A paused game is silent: its sounds hold until it comes back.
  eng::ScopedConnection audioPause = platform.onAppPause.Connect([&audio](bool paused) { audio.Output().SetPaused(paused); });
  if (agent) agent->OnFinished([&platform] { platform.RequestQuit(); });
  if (options.headless) RunHeadless(world, options, agent);
  else if (options.offscreen) status = RunOffscreen(platform, world, options);
  else status = RunWindowed(platform, world, options, agent);
  if (agent) {
    const int played = agent->Finish();
    if (status == 0) status = played;
  }

  world.SendAppQuit();
  bool dumped = true;
  if (!options.dumpScene.empty()) dumped = eng::SceneWriter::WriteWorld(world, options.dumpScene);
  std::printf("outpost: %llu frames, %.2f s of game time, %zu objects, %zu components\n",
              static_cast<unsigned long long>(world.GetTime().FrameCount()), world.GetTime().Now(), world.ObjectCount(),
              world.ComponentCount());
  world.Shutdown();
  game::FeedbackJournal::Close();
  if (status != 0) return status;
  return dumped ? 0 : 1;
}
