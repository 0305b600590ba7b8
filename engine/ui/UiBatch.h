#pragma once
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace eng::ui {

class AtlasPage;

struct UiVertex {
  glm::vec2 position;  // screen pixels, origin bottom left
  glm::vec2 uv;
  std::uint8_t color[4];
  glm::vec4 wrap;  // (u0, v0, du, dv): repeat uv inside that rectangle; du 0 for no repeat
};

struct UiDrawCommand {
  const AtlasPage* page;
  std::uint32_t firstIndex, indexCount;
  bool tiled = false;  // some quad repeats its sprite (the dearer shader)
};

// The geometry of one interface frame, in drawing order: triangles in screen pixels with their
// atlas page, merged into one draw command while the page (and whether sprites repeat) stays the same. Graphics add shapes in
// their local space; the current transform maps them to the screen (an overlay's matrix, or a world
// canvas's through the camera with a perspective divide). Pure CPU: built without GL.
class UiBatch {
 public:
  void Clear();
  void SetTransform(const glm::mat4& localToScreen, bool perspective, glm::vec2 screenSize);
  glm::vec2 ToScreen(glm::vec2 local) const;
  // The local offset that puts `local` on a whole screen pixel (zero under a perspective or a
  // rotation, where pixels do not line up anyway).
  glm::vec2 PixelSnap(glm::vec2 local) const;

  void Quad(glm::vec2 min, glm::vec2 max, const glm::vec4& uv, const glm::vec4& color, const AtlasPage* page,
            const glm::vec4& wrap = glm::vec4(0));
  // A convex polygon (a fan around its first point), uv per point.
  void Fan(const std::vector<glm::vec2>& points, const std::vector<glm::vec2>& uvs, const glm::vec4& color, const AtlasPage* page);

  const std::vector<UiVertex>& Vertices() const { return m_Vertices; }
  const std::vector<std::uint32_t>& Indices() const { return m_Indices; }
  const std::vector<UiDrawCommand>& Commands() const { return m_Commands; }
  std::size_t QuadCount() const { return m_Indices.size() / 6; }

 private:
  void Command(const AtlasPage* page, std::uint32_t indices, bool tiled);
  std::uint32_t Vertex(glm::vec2 local, glm::vec2 uv, const std::uint8_t* color, const glm::vec4& wrap);

  glm::mat4 m_Transform{1};
  bool m_Perspective = false;
  glm::vec2 m_Screen{1};
  std::vector<UiVertex> m_Vertices;
  std::vector<std::uint32_t> m_Indices;
  std::vector<UiDrawCommand> m_Commands;
};

}  // namespace eng::ui
