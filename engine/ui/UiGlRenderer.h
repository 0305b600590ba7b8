#pragma once
#include <cstdint>
#include <map>

#include <glm/vec2.hpp>

namespace eng::ui {

class AtlasPage;
class UiBatch;

// Puts an interface batch on the bound framebuffer with OpenGL ES 3: one program, one vertex
// buffer, the atlas pages as textures (uploaded again when they change; sprite pages mipmapped),
// one draw per run of quads on the same page. Needs the context current for every call.
class UiGlRenderer {
 public:
  UiGlRenderer() = default;
  ~UiGlRenderer();
  UiGlRenderer(const UiGlRenderer&) = delete;
  UiGlRenderer& operator=(const UiGlRenderer&) = delete;

  // Returns the number of draw calls.
  int Draw(const UiBatch& batch, glm::ivec2 screenSize);
  void Release();

 private:
  struct PageTexture {
    unsigned id = 0;
    std::uint64_t version = 0;
  };
  struct Program {
    unsigned id = 0;
    int screen = -1, tex = -1;
  };
  bool Init();
  static unsigned Link(bool tiled);
  unsigned TextureFor(const AtlasPage& page);
  static void ClearToEmpty(unsigned texture, const AtlasPage& page);
  static void SetPageFilters(const AtlasPage& page);

  Program m_Programs[2];  // plain sprites, repeating sprites
  unsigned m_Vao = 0, m_Vbo = 0, m_Ibo = 0;
  bool m_Failed = false;
  std::map<std::uint64_t, PageTexture> m_Textures;
};

}  // namespace eng::ui
