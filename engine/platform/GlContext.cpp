#include "engine/platform/GlContext.h"

#include <SDL2/SDL.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// The offscreen context lives as long as the process: it is made once and shared by every
// offscreen run (tests make many). Tearing a Mesa context down leaks inside the driver, and the
// surface of the offscreen driver cannot be resized anyway: pictures are drawn into framebuffers of
// the asked size instead.
SDL_Window* g_OffscreenWindow = nullptr;
void* g_OffscreenContext = nullptr;
}  // namespace

std::unique_ptr<GlContext> GlContext::Create(const Options& o, std::string& error) {
  if (o.mode == Mode::Offscreen) {
    if (!g_OffscreenContext) {
      Options hidden = o;
      hidden.width = hidden.height = 16;
      auto made = CreateWindowAndContext(hidden, error);
      if (!made) return nullptr;
      g_OffscreenWindow = made->m_Window;
      g_OffscreenContext = made->m_Context;
      made->m_Window = nullptr;
      made->m_Context = nullptr;
      made->m_OwnsVideo = false;  // the video subsystem stays up with the shared context
    }
    std::unique_ptr<GlContext> c(new GlContext());
    c->m_Mode = Mode::Offscreen;
    c->m_Window = g_OffscreenWindow;
    c->m_Context = g_OffscreenContext;
    c->m_Shared = true;
    c->m_Size = {std::max(1, o.width), std::max(1, o.height)};
    SDL_GL_MakeCurrent(c->m_Window, c->m_Context);
    c->ReadRendererName();
    return c;
  }
  return CreateWindowAndContext(o, error);
}

void GlContext::ReadRendererName() {
  const GLubyte* r = glGetString(GL_RENDERER);
  const GLubyte* v = glGetString(GL_VERSION);
  m_Renderer = std::string(r ? reinterpret_cast<const char*>(r) : "?") + " / " + (v ? reinterpret_cast<const char*>(v) : "?");
}

// A window taller or wider than the screen's usable area (a 960 pixel high window on a laptop) is
// shrunk, keeping its shape, to leave room for the panels and the title bar.
glm::ivec2 GlContext::FitToDisplay(glm::ivec2 size) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return size;
  constexpr double kRoom = 0.9;
  const double scale = std::min({1.0, kRoom * usable.w / size.x, kRoom * usable.h / size.y});
  return {static_cast<int>(std::lround(size.x * scale)), static_cast<int>(std::lround(size.y * scale))};
}

std::unique_ptr<GlContext> GlContext::CreateWindowAndContext(const Options& o, std::string& error) {
  if (o.mode == Mode::Offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video (") + SDL_GetError() + ")";
    return nullptr;
  }
  std::unique_ptr<GlContext> c(new GlContext());
  c->m_OwnsVideo = true;
  c->m_Mode = o.mode;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (o.mode == Mode::Window && driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
    // SDL fell back to a driver without a screen: a window nobody can see is no window.
    error = std::string("no display available (SDL chose the '") + driver + "' video driver)";
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (o.mode == Mode::Window) {
    flags |= SDL_WINDOW_SHOWN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  } else {
    flags |= SDL_WINDOW_HIDDEN;
  }
  glm::ivec2 size(o.width, o.height);
  if (o.mode == Mode::Window) size = FitToDisplay(size);
  c->m_Window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
  if (!c->m_Window) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")";
    return nullptr;
  }
  c->m_Context = SDL_GL_CreateContext(c->m_Window);
  if (!c->m_Context) {
    error = std::string("no OpenGL ES 3.0 context (") + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_GL_MakeCurrent(c->m_Window, c->m_Context);
  if (o.mode == Mode::Window) SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  c->ReadRendererName();
  c->m_Size = c->DrawableSize();
  return c;
}

GlContext::~GlContext() {
  if (m_Shared) return;
  if (m_Context) SDL_GL_DeleteContext(m_Context);
  if (m_Window) SDL_DestroyWindow(m_Window);
  if (m_OwnsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 GlContext::DrawableSize() const {
  if (m_Mode == Mode::Offscreen) return m_Size;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(m_Window, &w, &h);
  return {w, h};
}

glm::ivec2 GlContext::WindowSize() const {
  if (m_Mode == Mode::Offscreen) return m_Size;
  int w = 0, h = 0;
  SDL_GetWindowSize(m_Window, &w, &h);
  return {w, h};
}

void GlContext::Present() {
  if (m_Mode == Mode::Window) SDL_GL_SwapWindow(m_Window);
  // Nothing swaps off screen: without a wait here the driver queues frame after frame of commands
  // (and the memory they hold) and then stalls for seconds when something finally reads back.
  else glFinish();
}

}  // namespace eng
