#include "app/outpost/RunOptions.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace outpost {

int RunOptions::HeadlessFrames(float frameTime) const {
  if (frames) return *frames;
  if (seconds) return static_cast<int>(std::ceil(*seconds / frameTime - 1e-6));
  return -1;
}

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/oxygen-outpost";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/oxygen-outpost";
  return "oxygen-outpost-data";
}

ParseResult ParseRunOptions(int argc, char** argv) {
  ParseResult result;
  RunOptions& o = result.options;
  o.dataDir = DefaultDataDir();

  CLI::App app{"Oxygen Outpost: grow oxygen bubbles, revive the planets.", "outpost"};
  // --- installation: the version, for packages and bug reports ---
  app.set_version_flag("--version", "outpost " OUTPOST_VERSION, "Print the version and exit");
  // --- end installation ---
  auto* headless = app.add_flag("--headless", o.headless, "Run without a window or GPU, at a fixed frame time");
  auto* offscreen = app.add_flag("--offscreen", o.offscreen, "Render without a display, at a fixed frame time")
                        ->excludes(headless);
  app.add_option("--screenshot", o.screenshot, "With --offscreen: write the last frame to this PNG file")->needs(offscreen);
  std::vector<std::string> every;
  auto* everyOption = app.add_option("--screenshot-every", every, "With --offscreen: also write every K-th frame into DIR")
                          ->expected(2)
                          ->type_name("K DIR")
                          ->needs(offscreen);
  auto* frames = app.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  app.add_option("--seconds", o.seconds, "Stop after this many seconds of game time")
      ->check(CLI::NonNegativeNumber)
      ->excludes(frames);
  app.add_option("--seed", o.seed, "Seed of the random generator");
  app.add_option("--data-dir", o.dataDir, "Folder for saves and the log");
  app.add_option("--content", o.contentDir, "Folder of the designer data (default: the installed data, else the source tree's data/)")->check(CLI::ExistingDirectory);
  app.add_option("--scene", o.scene, "The first scene to load");
  app.add_option("--dump-scene", o.dumpScene, "Write every object and field as JSON at the end of the run");
  app.add_option("--input", o.inputScript, "Play the timed pointer events of this script (see the README)")
      ->check(CLI::ExistingFile);
  // --- Autoplay and recording ---
  auto* autoplay = app.add_flag("--autoplay", o.autoplay, "Let the built-in agent play, through the pointer only");
  app.add_option("--report", o.report, "With --autoplay: write the run report (JSON lines) to this file")->needs(autoplay);
  app.add_option("--record", o.record, "Write the session's pointer events to this file as an input script (see --input)");
  // --- end of autoplay and recording ---
  app.add_option("--feedback-log", o.feedbackLog,
                 "Write every sound heard and vibration felt (key, volume, loop; strength; game time) as JSON lines");
  app.add_option("--remote", o.remoteOverrides, "Override a remote tuning value (KEY=VALUE; may repeat)")
      ->allow_extra_args(false);
  try {
    app.parse(argc, argv);
    if (*everyOption) {
      try {
        o.screenshotEvery = std::stoi(every.at(0));
      } catch (const std::exception&) {
        throw CLI::ValidationError("--screenshot-every", "K must be a whole number, found '" + every.at(0) + "'");
      }
      if (o.screenshotEvery <= 0) throw CLI::ValidationError("--screenshot-every", "K must be at least 1");
      o.screenshotDir = every.at(1);
    }
  } catch (const CLI::CallForHelp& e) {
    result.exitStatus = app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    result.exitStatus = app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "outpost: " << e.what() << "\n\n" << app.help();
    result.exitStatus = 2;
  }
  return result;
}

}  // namespace outpost
