#include "engine/platform/Platform.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/FrameLimiter.h"
#include "engine/platform/GlContext.h"
#include "engine/platform/StopSignal.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

namespace eng {

Platform::Platform() = default;
Platform::~Platform() = default;

RenderSystem& Platform::AttachRenderer(World& world, GlContext& context) {
  RenderSettings::Of(world).SetScreenSize(context.DrawableSize());
  RenderSystem* r = world.GetSystem<RenderSystem>();
  if (!r) r = &world.AddSystem<RenderSystem>(world);
  r->Attach();
  if (context.GetMode() == GlContext::Mode::Offscreen) r->SetOffscreenScreen(context.DrawableSize());
  return *r;
}

void Platform::DetachRenderer(World& world) {
  // The context goes away with this run: free the GL objects while it is still current.
  if (RenderSystem* r = world.GetSystem<RenderSystem>()) r->Detach();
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
  const glm::vec2 scale(window.x > 0 ? float(drawable.x) / float(window.x) : 1.f, window.y > 0 ? float(drawable.y) / float(window.y) : 1.f);
  auto fromWindow = [&](int x, int y) { return glm::vec2(float(x) * scale.x, float(drawable.y) - float(y) * scale.y); };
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
          case SDL_WINDOWEVENT_FOCUS_GAINED: SendFocus(world, true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: SendFocus(world, false); break;
          case SDL_WINDOWEVENT_MINIMIZED:
            m_Minimized = true;
            SendPause(world, true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            if (m_Minimized) SendPause(world, false);
            m_Minimized = false;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED: RenderSettings::Of(world).SetScreenSize(context.DrawableSize()); break;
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
        p.position = glm::vec2(e.tfinger.x * float(drawable.x), (1.f - e.tfinger.y) * float(drawable.y));
        p.id = static_cast<long long>(e.tfinger.fingerId) + 1;
        p.touch = true;
        onPointer.Emit(p);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (!e.key.repeat) onKey.Emit(static_cast<int>(e.key.keysym.sym), e.type == SDL_KEYDOWN);
        break;
      default: break;
    }
  }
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
  RenderSystem& renderer = AttachRenderer(world, *context);
  (void)renderer;
  m_QuitRequested = false;
  double last = FrameLimiter::Now();
  FrameLimiter limiter;
  for (std::int64_t frame = 0; o.maxFrames < 0 || frame < o.maxFrames; ++frame) {
    if (StopSignal::Requested()) break;
    if (o.maxSeconds >= 0 && world.GetTime().UnscaledNow() >= o.maxSeconds) break;
    const double start = FrameLimiter::Now();
    if (!PumpEvents(world, *context)) break;
    if (m_Minimized) {
      // Nothing to show: wait for the window to come back rather than spin.
      SDL_WaitEventTimeout(nullptr, 100);
      last = FrameLimiter::Now();
      continue;
    }
    const double now = FrameLimiter::Now();
    world.Frame(static_cast<float>(now - last));
    last = now;
    context->Present();
    limiter.Pace(start, world.GetTime().TargetFrameRate());
  }
  DetachRenderer(world);
  return 0;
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
  const bool every = o.screenshotEvery > 0 && !o.screenshotDir.empty();
  for (std::int64_t frame = 1; frame <= o.frames; ++frame) {
    if (StopSignal::Requested() || !PumpEvents(world, *context)) break;
    world.Frame(o.frameTime);
    if (every && frame % o.screenshotEvery == 0) {
      char name[32];
      std::snprintf(name, sizeof name, "frame_%05lld.png", static_cast<long long>(frame));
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
