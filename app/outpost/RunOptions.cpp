/*
 * Turns the command line into a RunOptions, or into an exit status when the program should stop.
 * Each option is declared with its validator, and CLI11 writes accepted values straight into the
 * result. Validators answer with an empty text to accept and a message to refuse. What a validator
 * on a single value cannot judge, the K DIR pair, is checked after parsing but inside the same try
 * block, so all refusals end in one usage line and status 2.
 */
#include "app/outpost/RunOptions.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <regex>

#include "engine/core/PrintableText.h"
#include "game/services/AdScript.h"
#include "game/services/PurchaseScript.h"

namespace outpost {

namespace {

// A bound as people write it: whole, without an exponent.
std::string Bound(double value) {
  char text[40];
  // Fixed notation keeps large limits readable: 1e11 becomes 100000000000.
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

// What a number flag accepts, in words for the help and the error.
std::string RangeWords(double min, double max, bool whole) {
  return std::string(whole ? "a whole number" : "a number") + " from " + Bound(min) + " to " + Bound(max);
}

// Accepts a plain decimal number (no nan, inf or hexadecimal) within [min, max]; a whole one when
// asked. CLI11 converts the text into the option's variable only after this check passed.
CLI::Validator Number(double min, double max, bool whole) {
  const std::string words = RangeWords(min, max, whole);
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        static const std::regex decimal(R"([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)");
        static const std::regex integer(R"(\+?\d+)");
        const std::string found = " (found '" + eng::PrintableText(text) + "')";
        if (!std::regex_match(text, whole ? integer : decimal)) return "must be " + words + found;
        const double value = std::strtod(text.c_str(), nullptr);
        // A text such as 1e999 matches the pattern but overflows to infinity, which is refused
        // here.
        if (!std::isfinite(value) || value < min || value > max) return "must be " + words + found;
        return {};
      },
      "", "number");
}

// KEY=VALUE with a key; whether the value suits the key is for the remote values to say.
CLI::Validator KeyValue() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const std::size_t equals = text.find('=');
        // Only the first equals sign matters: "a=" and "a=b=c" pass, "=a" does not.
        if (equals == std::string::npos || equals == 0) return "must be KEY=VALUE (found '" + eng::PrintableText(text) + "')";
        return {};
      },
      "", "key=value");
}

// Checks the two halves of the pair apart, since K is a number and DIR is free text. It throws the
// library's own validation error, so the caller must be inside the try block of ParseRunOptions.
void CheckScreenshotEvery(const std::pair<std::string, std::string>& every, RunOptions& o) {
  // A validator takes its text by non-const reference, so it gets a copy.
  std::string k = every.first;
  const std::string error = Number(1, RunOptions::kMaxScreenshotEvery, true)(k);
  if (!error.empty()) throw CLI::ValidationError("--screenshot-every", "K " + error);
  if (every.second.empty()) throw CLI::ValidationError("--screenshot-every", "DIR must not be empty");
  // Cannot overflow or meet stray text: the check above left only digits, with an optional plus,
  // up to 1000000.
  o.screenshotEvery = std::stoi(every.first);
  o.screenshotDir = every.second;
}

// "screen", or an advert script the scripted presenter can play.
CLI::Validator AdScript() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (text == "screen") return {};
        std::string error;
        // Parsed here only to refuse a bad list early; the option keeps the text, and main parses
        // it again when it queues the outcomes.
        if (!game::services::ParseAdScript(text, error)) return "must be screen or a list such as watch,close,fail: " + error;
        return {};
      },
      "", "ads");
}

// "sheet", or a purchase script the scripted confirmation can play.
CLI::Validator PurchaseScript() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (text == "sheet") return {};
        std::string error;
        // As with adverts, the parsed list is dropped and the text is kept for main.
        if (!game::services::ParsePurchaseScript(text, error)) return "must be sheet or a list such as approve,decline,fail: " + error;
        return {};
      },
      "", "purchases");
}

}  // namespace

// --frames wins over --seconds, though the parser refuses the two together.
std::int64_t RunOptions::FixedFrames(float frameTime) const {
  if (frames) return *frames;
  // Rounds up so that a part of a frame still runs: 0.11 s at 1/60 s is about 6.6 and gives 7. The
  // small margin stops a quotient a hair above a whole number from adding a frame, and 0 s still
  // gives 0.
  if (seconds) return static_cast<std::int64_t>(std::ceil(*seconds / frameTime - 1e-6));
  return -1;
}

std::string DefaultDataDir() {
  // A variable that is set but empty counts as unset. With neither variable the folder is relative
  // to the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/oxygen-outpost";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/oxygen-outpost";
  return "oxygen-outpost-data";
}

ParseResult ParseRunOptions(int argc, const char* const* argv) {
  ParseResult result;
  RunOptions& o = result.options;
  // Must be set before the options are declared, because the --data-dir help line quotes it as the
  // default.
  o.dataDir = DefaultDataDir();
  using R = RunOptions;

  // One option a statement; each help line says what is accepted and what happens without it.
  CLI::App app{"Oxygen Outpost: grow oxygen bubbles, revive the planets.\n"
               "Without --headless or --offscreen the game opens a window and runs until it is closed.",
               "outpost"};
  // --- installation: the version, for packages and bug reports ---
  app.set_version_flag("--version", "outpost " OUTPOST_VERSION, "Print the version and exit");
  // --- end installation ---
  auto* headless = app.add_flag("--headless", o.headless, "Run without a window or GPU, at a fixed frame time of 1/60 s");
  // The flag pointers are kept so that later options can name them in needs and excludes.
  auto* offscreen = app.add_flag("--offscreen", o.offscreen, "Render without a display, at a fixed frame time of 1/60 s (30 frames unless told)")
                        ->excludes(headless);
  app.add_option("--screenshot", o.screenshot, "With --offscreen: write the last frame to this PNG file")
      ->option_text("FILE")
      ->needs(offscreen);
  // Must outlive the parse, which writes K and DIR into it; they reach the options only through
  // CheckScreenshotEvery.
  std::pair<std::string, std::string> every;
  auto* everyOption = app.add_option("--screenshot-every", every, "With --offscreen: also write every K-th frame into DIR as frame_00010.png ... (K " + RangeWords(1, R::kMaxScreenshotEvery, true) + ")")
                          ->option_text("K DIR")
                          ->needs(offscreen);
  auto* frames = app.add_option("--frames", o.frames, "Stop after N frames, " + RangeWords(0, R::kMaxFrames, true) + " (default: no end; --offscreen: 30)")
                     ->option_text("N")
                     ->check(Number(0, R::kMaxFrames, true));
  app.add_option("--seconds", o.seconds, "Stop after S seconds of game time, " + RangeWords(0, R::kMaxSeconds, false) + " (default: no end; --offscreen: 30 frames)")
      ->option_text("S")
      ->check(Number(0, R::kMaxSeconds, false))
      ->excludes(frames);
  // The upper limit is the largest 32-bit unsigned value, so an accepted seed fits its field.
  app.add_option("--seed", o.seed, "Seed of the random generator, " + RangeWords(0, 4294967295.0, true) + " (default: 1)")
      ->option_text("X")
      ->check(Number(0, 4294967295.0, true));
  app.add_option("--clock-offset", o.clockOffset, "Move the device clock by this many seconds for the whole run (may be negative), " + RangeWords(-R::kMaxClockOffset, R::kMaxClockOffset, false) + " (default: 0)")
      ->option_text("SECONDS")
      ->check(Number(-R::kMaxClockOffset, R::kMaxClockOffset, false));
  app.add_option("--data-dir", o.dataDir, "Folder for saves and the log (default: " + o.dataDir + ")")->option_text("DIR");
  app.add_option("--content", o.contentDir, "Folder of the designer data (default: the installed data next to the game, else the source tree's data/)")
      ->option_text("DIR")
      ->check(CLI::ExistingDirectory);
  app.add_option("--scene", o.scene, "The first scene to load (default: Boot, the game; Demo: the demo landscape)")->option_text("NAME");
  app.add_option("--dump-scene", o.dumpScene, "At the end of the run, write every object and field as JSON to FILE")->option_text("FILE");
  app.add_option("--input", o.inputScript, "Play the timed pointer events of this script (see the README)")
      ->option_text("FILE")
      ->check(CLI::ExistingFile);
  // --- Autoplay and recording ---
  auto* autoplay = app.add_flag("--autoplay", o.autoplay, "Let the built-in agent play, through the pointer only");
  app.add_option("--report", o.report, "With --autoplay: write the run report (JSON lines) to this file")->option_text("FILE")->needs(autoplay);
  app.add_option("--record", o.record, "Write the session's pointer events to this file as an input script (see --input)")->option_text("FILE");
  // --- end of autoplay and recording ---
  app.add_option("--feedback-log", o.feedbackLog,
                 "Write every sound heard and vibration felt (key, volume, loop; strength; game time) as JSON lines to FILE")
      ->option_text("FILE");
  // No default is filled in: an empty text lets main choose by whether the run has a window.
  app.add_option("--ads", o.ads,
                 "How adverts end: screen (the advert screen; a window's default) or a list of watch, close and fail, one "
                 "per advert in turn and then watch (headless and --offscreen: watch)")
      ->option_text("LIST")
      ->check(AdScript());
  app.add_option("--purchases", o.purchases,
                 "How payments end: sheet (the confirmation sheet; a window's default) or a list of approve, decline "
                 "and fail, one per purchase in turn and then approve (headless and --offscreen: approve)")
      ->option_text("LIST")
      ->check(PurchaseScript());
  app.add_flag("--no-ad-fill", o.noAdFill, "The simulated advert network has nothing to show: every advert fails");
  app.add_option("--remote", o.remoteOverrides, "Override a remote tuning value (may repeat)")
      ->option_text("KEY=VALUE")
      ->check(KeyValue())
      ->allow_extra_args(false);
  try {
    app.parse(argc, argv);
    // The option tests true only when it was given, so an absent pair is not refused for its empty
    // K.
    if (*everyOption) CheckScreenshotEvery(every, o);
  } catch (const CLI::CallForHelp& e) {
    // Help and version requests are kinds of ParseError, so they are caught first; below, they
    // would be reported as usage errors.
    result.exitStatus = app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    result.exitStatus = app.exit(e);
  } catch (const CLI::ParseError& e) {
    // One line, whatever went wrong; the help lists the rest.
    std::cerr << "outpost: usage error: " << eng::PrintableText(e.what()) << " (outpost --help lists the options)\n";
    result.exitStatus = 2;
  }
  return result;
}

}  // namespace outpost
