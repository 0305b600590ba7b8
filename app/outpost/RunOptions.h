#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace outpost {

// What the command line asked for. Parse returns the options, or an exit status when the program
// should stop at once (help printed: 0; bad flags: a one-line usage message and 2). Every number
// is checked to be finite and within the range the help states.
struct RunOptions {
  bool headless = false;
  bool offscreen = false;
  std::string screenshot;        // --offscreen: written after the last frame
  int screenshotEvery = 0;       // --offscreen: also every K frames into screenshotDir
  std::string screenshotDir;
  std::optional<std::int64_t> frames;
  std::optional<double> seconds;
  std::uint32_t seed = 1;
  std::string dataDir;     // saves and the log
  std::string contentDir;  // designer data as given; empty: found by ContentLocator
  // The first scene: the boot screen, which loads the game. `--scene Demo` shows the demo landscape.
  std::string scene = "Boot";
  std::string dumpScene;
  std::vector<std::string> remoteOverrides;  // KEY=VALUE
  std::string inputScript;                   // timed pointer events to play (README: input scripts)
  double clockOffset = 0;                    // seconds added to the device clock for the whole run
  std::string feedbackLog;                   // the heard-and-felt log (JSON lines); empty: none
  // How adverts end: "screen" (the advert screen, a window's default) or a script such as
  // "watch,close,fail" (each advert in turn; then watched; headless and off-screen default).
  std::string ads;
  std::string purchases;  // "sheet" or a purchase script; empty: the sheet in a window, else approve
  bool noAdFill = false;  // the simulated network has no advert to show

  // --- Autoplay and recording (README: autoplay) ---
  bool autoplay = false;   // the agent plays through the pointer
  std::string report;      // --autoplay: the run report, JSON lines
  std::string record;      // the session's pointer events, written as an input script
  // --- end of autoplay and recording ---

  // Frames a fixed-frame-time run lasts: --frames, or --seconds at that frame time; -1 for no end.
  std::int64_t FixedFrames(float frameTime) const;

  static constexpr float kHeadlessFrameTime = 1.f / 60.f;
  static constexpr int kDefaultOffscreenFrames = 30;
  // The ranges the help states. 10^9 seconds is about 31 years; 10^11 frames outlasts it at 60 per second.
  static constexpr double kMaxSeconds = 1e9;
  static constexpr double kMaxFrames = 1e11;
  static constexpr double kMaxScreenshotEvery = 1e6;
  static constexpr double kMaxClockOffset = 36525.0 * 86400;  // 100 years either way
};

struct ParseResult {
  RunOptions options;
  std::optional<int> exitStatus;
};

ParseResult ParseRunOptions(int argc, const char* const* argv);

// $XDG_DATA_HOME/oxygen-outpost, or ~/.local/share/oxygen-outpost.
std::string DefaultDataDir();

}  // namespace outpost
