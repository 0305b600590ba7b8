/*
 * Drives the game from a GL context, in a desktop window or offscreen. Each run attaches the
 * renderer, then for each frame pumps events, advances the world and presents, and detaches the
 * renderer while the context still exists. In a window, the stored letterbox ties the steps
 * together: a resize updates it, pointer positions are mapped through it and the finished picture
 * is copied to the place it gives, so it has to be fitted before the first event is handled.
 * Window events also set the two pause flags, which make the windowed loop wait instead of running
 * frames.
 */
#include "engine/platform/Platform.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Keys.h"
#include "engine/platform/FrameLimiter.h"
#include "engine/platform/GlContext.h"
#include "engine/render/Image.h"
#include "engine/platform/StopSignal.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

namespace eng {

// onKey passes SDL's key codes on as plain integers, so a listener comparing them with these names
// relies on the values being equal.
static_assert(keys::Escape == SDLK_ESCAPE && keys::A == SDLK_a && keys::D == SDLK_d && keys::S == SDLK_s && keys::W == SDLK_w &&
                  keys::F1 == SDLK_F1 && keys::F11 == SDLK_F11 && keys::Right == SDLK_RIGHT && keys::Left == SDLK_LEFT &&
                  keys::Down == SDLK_DOWN && keys::Up == SDLK_UP,
              "the key names must be the platform's key codes");

Platform::Platform() = default;
Platform::~Platform() = default;

RenderSystem& Platform::AttachRenderer(World& world, GlContext& context) {
  RenderSettings::Of(world).SetScreenSize(context.DrawableSize());
  // A world that already has a render system, as after an earlier run, keeps it and is only
  // attached again.
  RenderSystem* r = world.GetSystem<RenderSystem>();
  if (!r) r = &world.AddSystem<RenderSystem>(world);
  r->Attach();
  // A windowed run sets this size in FitPicture instead, once the picture's shape is known.
  if (context.GetMode() == GlContext::Mode::Offscreen) r->SetOffscreenScreen(context.DrawableSize());
  return *r;
}

void Platform::DetachRenderer(World& world) {
  // The context goes away with this run: free the GL objects while it is still current.
  if (RenderSystem* r = world.GetSystem<RenderSystem>()) r->Detach();
}

void Platform::FitPicture(World& world, GlContext& context) {
  const glm::ivec2 drawable = context.DrawableSize();
  const Letterbox box = Letterbox::Fit(drawable, m_PictureAspect);
  const bool resized = box.size != m_Letterbox.size;
  // The box is stored even when its size is unchanged, because the bars may have moved: with a
  // 540x960 picture, widening the drawable from 1000x960 to 1200x960 moves the offset from 230 to
  // 330. The screen size needs no update then.
  m_Letterbox = box;
  if (!resized) return;
  RenderSettings::Of(world).SetScreenSize(box.size);
  if (RenderSystem* r = world.GetSystem<RenderSystem>()) r->SetOffscreenScreen(box.size);
}

void Platform::PresentPicture(World& world, GlContext& context) {
  const RenderSystem* r = world.GetSystem<RenderSystem>();
  const glm::ivec2 drawable = context.DrawableSize();
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, drawable.x, drawable.y);
  // glClear obeys the scissor box, so a test left enabled by earlier drawing could keep the clear
  // from reaching the bars.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (r && r->ScreenFramebuffer()) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r->ScreenFramebuffer());
    const glm::ivec2 from = m_Letterbox.offset, to = m_Letterbox.offset + m_Letterbox.size;
    // Source and target have the same size, so this copies pixel for pixel and nearest filtering
    // loses nothing.
    glBlitFramebuffer(0, 0, m_Letterbox.size.x, m_Letterbox.size.y, from.x, from.y, to.x, to.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  }
  context.Present();
}

void Platform::SetWindowIcon(GlContext& context, const std::string& file) {
  std::optional<Image> icon = Image::LoadFile(file);
  if (!icon) return;  // the reader has said why; the window keeps the desktop's default icon
  // The surface borrows the image's pixels rather than copying them, so the icon must outlive it.
  // Rows are tightly packed, four bytes to a pixel.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon->rgba.data(), icon->width, icon->height, 32,
                                                            icon->width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(context.Window(), surface);
  SDL_FreeSurface(surface);
}

void Platform::SetPauseReason(World& world, bool& reason, bool on) {
  // The reason is a reference to one of the flags Paused() reads, so the state has to be taken
  // before the assignment. If focus is lost and the window is then minimised, only the first step
  // reports a pause; restoring it without focus reports nothing, and regaining focus reports the
  // resume.
  const bool before = Paused();
  reason = on;
  if (Paused() == before) return;
  Log::Message(Paused() ? "Window: paused (minimised or in the background)" : "Window: resumed");
  SendPause(world, Paused());
}

void Platform::SendPause(World& world, bool paused) {
  onAppPause.Emit(paused);
  world.SendAppPause(paused);
}

void Platform::SendFocus(World& world, bool focused) {
  onAppFocus.Emit(focused);
  world.SendAppFocus(focused);
}

bool Platform::PumpEvents(World& world, GlContext& context) {
  SDL_Event e;
  const glm::ivec2 drawable = context.DrawableSize();
  const glm::ivec2 window = context.WindowSize();
  // Mouse positions come in window units. A 540 wide window with a 1080 wide drawable gives a
  // scale of 2, so x 100 becomes 200. A window reporting no size falls back to 1, avoiding a
  // division by zero.
  const glm::vec2 scale(window.x > 0 ? float(drawable.x) / float(window.x) : 1.f, window.y > 0 ? float(drawable.y) / float(window.y) : 1.f);
  // Windows report points in window units from the top left; the game wants picture pixels.
  const bool windowed = context.GetMode() == GlContext::Mode::Window;
  auto toPicture = [&](glm::vec2 topLeftPixels) {
    // Offscreen there are no bars to subtract, so only the y axis is flipped.
    return windowed ? m_Letterbox.FromDrawable(topLeftPixels, drawable) : glm::vec2(topLeftPixels.x, float(drawable.y) - topLeftPixels.y);
  };
  auto fromWindow = [&](int x, int y) { return toPicture(glm::vec2(float(x) * scale.x, float(y) * scale.y)); };
  // The request is read once on entry, so one made by a listener during this call takes effect at
  // the next. Events already queued are still delivered after a quit.
  bool keepGoing = !m_QuitRequested;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        keepGoing = false;
        break;
      case SDL_APP_WILLENTERBACKGROUND: SendPause(world, true); break;
      case SDL_APP_DIDENTERFOREGROUND: SendPause(world, false); break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            SendFocus(world, true);
            if (windowed) SetPauseReason(world, m_Unfocused, false);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            SendFocus(world, false);
            if (windowed) SetPauseReason(world, m_Unfocused, true);
            break;
          case SDL_WINDOWEVENT_MINIMIZED: SetPauseReason(world, m_Minimized, true); break;
          case SDL_WINDOWEVENT_RESTORED: SetPauseReason(world, m_Minimized, false); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            if (windowed) FitPicture(world, context);
            else RenderSettings::Of(world).SetScreenSize(context.DrawableSize());
            break;
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;  // touches come as fingers
        onPointer.Emit(PointerEvent{e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                                    fromWindow(e.button.x, e.button.y), 0, false});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        onPointer.Emit(PointerEvent{PointerEvent::Kind::Move, fromWindow(e.motion.x, e.motion.y), 0, false});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        PointerEvent p;
        p.kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up : PointerEvent::Kind::Move;
        // Finger positions are fractions of the window from 0 to 1, so they scale straight to the
        // drawable without the window scale.
        p.position = toPicture(glm::vec2(e.tfinger.x * float(drawable.x), e.tfinger.y * float(drawable.y)));
        // Shifted by one so that a finger with SDL id 0 is not mistaken for the mouse.
        p.id = static_cast<long long>(e.tfinger.fingerId) + 1;
        p.touch = true;
        onPointer.Emit(p);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Dropping repeats gives listeners one press for a held key, and keeps a held F11 from
        // toggling back and forth.
        if (e.key.repeat) break;
        if (windowed && e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) ToggleFullScreen(context);
        onKey.Emit(static_cast<int>(e.key.keysym.sym), e.type == SDL_KEYDOWN);
        break;
      default: break;
    }
  }
  // Both loops stop at the first false, so the world hears the quit once per run.
  if (!keepGoing) world.SendAppQuit();
  return keepGoing;
}

int Platform::RunWindowed(World& world, const WindowOptions& o) {
  GlContext::Options co;
  co.mode = GlContext::Mode::Window;
  co.width = o.width;
  co.height = o.height;
  co.title = o.title;
  co.resizable = o.resizable;
  co.highDpi = o.highDpi;
  co.vsync = o.vsync;
  std::string error;
  auto context = GlContext::Create(co, error);
  if (!context) {
    Log::Error("No window: " + error + ". Run with --headless, or --offscreen to render without a display.");
    return kNoContext;
  }
  Log::Message("Renderer: " + context->Renderer());
  if (!o.iconFile.empty()) SetWindowIcon(*context, o.iconFile);
  AttachRenderer(world, *context);
  m_PictureAspect = {o.width, o.height};
  // Back to the 1x1 default, so that FitPicture sees a changed size and replaces the full drawable
  // size set by AttachRenderer, even when this run's picture matches the previous one's.
  m_Letterbox = Letterbox{};
  m_Minimized = m_Unfocused = false;
  FitPicture(world, *context);
  // A quit requested before this point is dropped; only requests made during the run end it.
  m_QuitRequested = false;
  double last = FrameLimiter::Now();
  FrameLimiter limiter;
  for (std::int64_t frame = 0; o.maxFrames < 0 || frame < o.maxFrames; ++frame) {
    if (StopSignal::Requested()) break;
    if (o.maxSeconds >= 0 && world.GetTime().UnscaledNow() >= o.maxSeconds) break;
    const double start = FrameLimiter::Now();
    if (!PumpEvents(world, *context)) break;
    if (Paused()) {
      // The game stands still: keep the last picture on screen (not when minimised: nothing
      // shows) and wait for the window to come back rather than spin.
      if (!m_Minimized) PresentPicture(world, *context);
      // With no event to fill in, SDL leaves the arrival in the queue for the next PumpEvents. The
      // 100 ms limit lets the loop check the stop signal even when nothing happens.
      SDL_WaitEventTimeout(nullptr, 100);
      // Moves the reference time along, so that a pause of 30 seconds does not reach the game as
      // one 30 second frame.
      last = FrameLimiter::Now();
      // Cancels the loop's increment: passes spent paused do not count towards maxFrames.
      --frame;
      continue;
    }
    const double now = FrameLimiter::Now();
    // The measured time runs from one frame's update to the next, so it includes presenting and
    // the limiter's sleep.
    world.Frame(o.fixedFrameTime > 0 ? o.fixedFrameTime : static_cast<float>(now - last));
    last = now;
    PresentPicture(world, *context);
    // Pacing counts from before the events were pumped, so event handling, the update and any wait
    // for vsync all shorten the sleep.
    limiter.Pace(start, world.GetTime().TargetFrameRate());
  }
  DetachRenderer(world);
  return 0;
}

// An X server without a window manager ignores the full-screen request, so the window is first
// sized to its screen by hand (and given back its place afterwards); with a window manager the
// request then does the rest.
void Platform::ToggleFullScreen(GlContext& context) {
  SDL_Window* window = context.Window();
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  if (!full) {
    // The place is saved before the window is sized by hand, or the screen's own size would be
    // restored later.
    SDL_GetWindowPosition(window, &m_WindowedPlace.x, &m_WindowedPlace.y);
    SDL_GetWindowSize(window, &m_WindowedPlace.z, &m_WindowedPlace.w);
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) == 0) {
      SDL_SetWindowPosition(window, screen.x, screen.y);
      SDL_SetWindowSize(window, screen.w, screen.h);
    }
  }
  if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    Log::Warning(std::string("Full screen could not be toggled: ") + SDL_GetError());
    return;
  }
  if (full) {
    SDL_SetWindowSize(window, m_WindowedPlace.z, m_WindowedPlace.w);
    SDL_SetWindowPosition(window, m_WindowedPlace.x, m_WindowedPlace.y);
  }
  Log::Message(full ? "Window: back to a window" : "Window: full screen");
}

int Platform::RunOffscreen(World& world, const OffscreenOptions& o) {
  GlContext::Options co;
  co.mode = GlContext::Mode::Offscreen;
  co.width = o.width;
  co.height = o.height;
  std::string error;
  auto context = GlContext::Create(co, error);
  if (!context) {
    Log::Error("No offscreen rendering: " + error + ". The headless mode (--headless) needs no GL context.");
    return kNoContext;
  }
  Log::Message("Renderer (offscreen): " + context->Renderer());
  RenderSystem& renderer = AttachRenderer(world, *context);
  int result = 0;
  // The test for a positive interval also guards the modulo below against a zero divisor.
  const bool every = o.screenshotEvery > 0 && !o.screenshotDir.empty();
  // Counting from 1 makes the number that of frames completed: an interval of 10 over 30 frames
  // writes frames 10, 20 and 30.
  for (std::int64_t frame = 1; frame <= o.frames; ++frame) {
    if (StopSignal::Requested() || !PumpEvents(world, *context)) break;
    world.Frame(o.frameTime);
    if (every && frame % o.screenshotEvery == 0) {
      // Room for the longest name: 6 characters of prefix, up to 19 digits, 4 of suffix and the
      // terminator make 30.
      char name[32];
      std::snprintf(name, sizeof name, "frame_%05lld.png", static_cast<long long>(frame));
      // A failed write only marks the result; the remaining frames still run and later screenshots
      // are still tried.
      if (!renderer.ReadScreen().WritePng(o.screenshotDir + "/" + name)) result = 1;
    }
    if (frame == o.frames && !o.screenshotFile.empty()) {
      if (renderer.ReadScreen().WritePng(o.screenshotFile)) Log::Message("Screenshot written: " + o.screenshotFile);
      else result = 1;
    }
    context->Present();
  }
  DetachRenderer(world);
  return result;
}

}  // namespace eng
