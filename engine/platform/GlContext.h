#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace eng {

// An SDL window with an OpenGL ES 3.0 context: a real desktop window, or a hidden one on SDL's
// offscreen video driver (EGL on Mesa), which renders without any display. Create() reports a
// clear reason when no context can be made; nothing else in the engine needs one.
class GlContext {
 public:
  enum class Mode { Window, Offscreen };
  struct Options {
    Mode mode = Mode::Window;
    int width = 540;
    int height = 960;
    std::string title = "Oxygen Outpost";
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
  };

  // nullptr, with `error` set, when the window or the context cannot be made.
  static std::unique_ptr<GlContext> Create(const Options& options, std::string& error);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  // Drawable size in pixels (larger than the window size on HiDPI screens); for an offscreen
  // context the size asked for, which the renderer draws into a framebuffer of.
  glm::ivec2 DrawableSize() const;
  glm::ivec2 WindowSize() const;
  void Present();
  SDL_Window* Window() const { return m_Window; }
  Mode GetMode() const { return m_Mode; }
  const std::string& Renderer() const { return m_Renderer; }

 private:
  GlContext() = default;
  static std::unique_ptr<GlContext> CreateWindowAndContext(const Options& options, std::string& error);
  static glm::ivec2 FitToDisplay(glm::ivec2 size);
  void ReadRendererName();
  SDL_Window* m_Window = nullptr;
  void* m_Context = nullptr;
  Mode m_Mode = Mode::Window;
  std::string m_Renderer;
  bool m_OwnsVideo = false;
  bool m_Shared = false;
  glm::ivec2 m_Size{0};
};

}  // namespace eng
