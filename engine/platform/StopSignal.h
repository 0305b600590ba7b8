#pragma once

namespace eng {

// SIGINT and SIGTERM as a polite request to stop: once installed, either signal only raises a flag
// that every main loop (headless, offscreen, windowed) reads between frames, so the run ends after
// the current frame and the quit hooks still store the saves; a second signal before the run has
// ended kills the process as the signal normally would. SDL is told to keep its own signal
// handlers out of the way, so there is one path whatever subsystems are started later.
class StopSignal {
 public:
  // Installs the handlers (again, if something replaced them) and clears the flag.
  static void Install();
  // True once SIGINT or SIGTERM arrived, or Request() was called.
  static bool Requested();
  // Raises the flag as a signal would; for tests and in-game quits.
  static void Request();
  static void Clear();
};

}  // namespace eng
