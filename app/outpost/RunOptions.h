#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace outpost {

// What the command line asked for. Parse returns the options, or an exit status when the program
// should stop at once (help printed: 0; bad flags: a usage message and 2).
struct RunOptions {
  bool headless = false;
  bool offscreen = false;
  std::string screenshot;        // --offscreen: written after the last frame
  int screenshotEvery = 0;       // --offscreen: also every K frames into screenshotDir
  std::string screenshotDir;
  std::optional<int> frames;
  std::optional<double> seconds;
  std::uint32_t seed = 1;
  std::string dataDir;     // saves and the log
  std::string contentDir;  // designer data as given; empty: found by ContentLocator
  // The first scene: the boot screen, which loads the game. `--scene Demo` shows the demo landscape.
  std::string scene = "Boot";
  std::string dumpScene;
  std::vector<std::string> remoteOverrides;  // KEY=VALUE
  std::string inputScript;                   // timed pointer events to play (README: input scripts)
  std::string feedbackLog;                   // the heard-and-felt log (JSON lines); empty: none

  // --- Autoplay and recording (README: autoplay) ---
  bool autoplay = false;   // the agent plays through the pointer
  std::string report;      // --autoplay: the run report, JSON lines
  std::string record;      // the session's pointer events, written as an input script
  // --- end of autoplay and recording ---

  // Frames a headless run lasts: --frames, or --seconds at the fixed frame time; -1 for no end.
  int HeadlessFrames(float frameTime) const;

  static constexpr float kHeadlessFrameTime = 1.f / 60.f;
  static constexpr int kDefaultOffscreenFrames = 30;
};

struct ParseResult {
  RunOptions options;
  std::optional<int> exitStatus;
};

ParseResult ParseRunOptions(int argc, char** argv);

// $XDG_DATA_HOME/oxygen-outpost, or ~/.local/share/oxygen-outpost.
std::string DefaultDataDir();

}  // namespace outpost
