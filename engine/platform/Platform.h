#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Signal.h"
#include "engine/platform/Letterbox.h"

namespace eng {

class World;
class GlContext;
class RenderSystem;

// A press, move or release of the finger (mouse button or touch), in drawable pixels with the
// origin at the bottom left, as cameras use them.
struct PointerEvent {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Move;
  glm::vec2 position{0};
  long long id = 0;  // 0 for the mouse, the finger's id for touches
  bool touch = false;
};

struct WindowOptions {
  int width = 540;  // portrait by default; also the shape of the picture, kept in any window
  int height = 960;
  std::string title = "Oxygen Outpost";
  bool vsync = true;
  bool resizable = true;
  bool highDpi = true;
  // The run ends when the window is closed, on a stop signal (StopSignal), or at the first bound
  // reached: this many frames, or this many seconds of unscaled game time (negative: no bound).
  std::int64_t maxFrames = -1;
  double maxSeconds = -1;
  std::string iconFile;  // a PNG shown as the window's icon; none when empty
  // When set, every frame advances the game by this much instead of the measured frame time, so a
  // session can be replayed frame for frame at a fixed frame time (the pace stays real time).
  float fixedFrameTime = 0;
};

struct OffscreenOptions {
  int width = 540;
  int height = 960;
  std::int64_t frames = 30;  // fewer when a stop signal arrives (StopSignal)
  float frameTime = 1.f / 60.f;  // fixed, so screenshots are the same on every run
  std::string screenshotFile;    // written after the last frame when set
  int screenshotEvery = 0;       // with screenshotDir: also every K frames, frame_00010.png ...
  std::string screenshotDir;
};

// The main loop on a real GL context. RunWindowed opens the desktop window; RunOffscreen renders
// into SDL's offscreen driver (EGL on Mesa, no display needed) and writes screenshots. Both add the
// renderer to the world, keep the screen size in the render settings, pump events (pointer events
// go to onPointer; pause, focus and quit to the world's component hooks) and call World::Frame
// once per frame. The windowed loop measures real frame time and paces to the target frame rate.
// A window keeps the picture's shape whatever its own: the game draws into a picture of the
// window options' aspect, shown centred with bars (Letterbox), at the drawable's full resolution so
// HiDPI screens stay sharp. F11 toggles full screen. While the window is minimised or has lost the
// focus the game is paused: the world hears the application pause (and the focus loss), no frame
// runs, and both are undone when the window comes back.
// Both return 0 on success, 2 when no GL context can be made (the message says why; headless runs
// never need one), 1 when a screenshot cannot be written.
class Platform {
 public:
  static constexpr int kNoContext = 2;  // what the Run functions return when no GL context can be made

  Platform();
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  int RunWindowed(World& world, const WindowOptions& options);
  int RunOffscreen(World& world, const OffscreenOptions& options);
  // Ends a windowed run after the current frame (as closing the window does).
  void RequestQuit() { m_QuitRequested = true; }

  Signal<const PointerEvent&> onPointer;
  // Key presses and releases by SDL key code, for debug shortcuts.
  Signal<int, bool> onKey;
  // The application going to the background (true) and back, and the window losing (false) and
  // regaining focus; raised as the world's components are told.
  Signal<bool> onAppPause;
  Signal<bool> onAppFocus;

 private:
  RenderSystem& AttachRenderer(World& world, GlContext& context);
  // Fits the picture to the window's drawable and sizes the screen to it.
  void FitPicture(World& world, GlContext& context);
  // Shows the drawn picture in the window, centred between black bars.
  void PresentPicture(World& world, GlContext& context);
  // A reason to pause (minimised, or the focus lost) starts or ends; the world hears the pause
  // when the first reason starts and the resume when the last one ends.
  void SetPauseReason(World& world, bool& reason, bool on);
  bool Paused() const { return m_Minimized || m_Unfocused; }
  void ToggleFullScreen(GlContext& context);
  static void SetWindowIcon(GlContext& context, const std::string& file);
  void DetachRenderer(World& world);
  // Handles every pending event; false once the application should quit.
  bool PumpEvents(World& world, GlContext& context);
  void SendPause(World& world, bool paused);
  void SendFocus(World& world, bool focused);

  bool m_QuitRequested = false;
  bool m_Minimized = false;
  bool m_Unfocused = false;
  glm::ivec2 m_PictureAspect{540, 960};
  glm::ivec4 m_WindowedPlace{0};  // x, y, width, height of the window before full screen
  Letterbox m_Letterbox;
};

}  // namespace eng
