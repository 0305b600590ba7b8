#include "engine/platform/StopSignal.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <csignal>

namespace eng {

namespace {

// Lock-free, so the handler may touch it.
std::atomic<bool> g_Requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// A second signal while the first is still being honoured is an impatient user (or a stuck run):
// the default action ends the process at once.
extern "C" void OnStopSignal(int signal) {
  if (g_Requested.exchange(true, std::memory_order_relaxed)) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
}

}  // namespace

void StopSignal::Install() {
  // Without this hint SDL installs its own handlers when its event subsystem starts and turns the
  // signals into quit events, which only a windowed loop ever reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  Clear();
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopSignal::Requested() { return g_Requested.load(std::memory_order_relaxed); }

void StopSignal::Request() { g_Requested.store(true, std::memory_order_relaxed); }

void StopSignal::Clear() { g_Requested.store(false, std::memory_order_relaxed); }

}  // namespace eng
