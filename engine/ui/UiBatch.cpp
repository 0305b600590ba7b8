/*
 * Collects shapes as screen-space vertices, indices and draw commands. Quad and Fan run each point
 * through the transform set at that moment, append their triangles, then let Command extend the
 * last draw or open a new one. A later SetTransform therefore leaves earlier shapes alone, and
 * only neighbours in drawing order are merged.
 */
#include "engine/ui/UiBatch.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace eng::ui {

namespace {
void Pack(const glm::vec4& c, std::uint8_t out[4]) {
  // A colour computed from bad data (NaN) draws as nothing rather than as garbage.
  for (int i = 0; i < 4; ++i) out[i] = std::isfinite(c[i]) ? static_cast<std::uint8_t>(std::clamp(c[i], 0.f, 1.f) * 255.f + 0.5f) : 0;
}
}  // namespace

void UiBatch::Clear() {
  m_Vertices.clear();
  m_Indices.clear();
  m_Commands.clear();
}

void UiBatch::SetTransform(const glm::mat4& m, bool perspective, glm::vec2 screen) {
  m_Transform = m;
  m_Perspective = perspective;
  m_Screen = screen;
}

glm::vec2 UiBatch::ToScreen(glm::vec2 p) const {
  glm::vec4 c = m_Transform * glm::vec4(p, 0, 1);
  if (!m_Perspective) return {c.x, c.y};
  // Keeps the divide finite for a point on the camera plane.
  float w = std::abs(c.w) < 1e-6f ? 1e-6f : c.w;
  return (glm::vec2(c.x, c.y) / w * 0.5f + 0.5f) * m_Screen;
}

glm::vec2 UiBatch::PixelSnap(glm::vec2 local) const {
  const glm::mat4& m = m_Transform;
  if (m_Perspective || m[0][1] != 0.f || m[1][0] != 0.f || m[0][0] == 0.f || m[1][1] == 0.f) return glm::vec2(0);
  const glm::vec2 s = ToScreen(local);
  // Converts the pixel error back to local units: at scale 2, a point landing on 10.6 needs 0.4
  // pixels, so the offset is 0.2. The test above rules out a zero scale.
  return (glm::round(s) - s) / glm::vec2(m[0][0], m[1][1]);
}

void UiBatch::Command(const AtlasPage* page, std::uint32_t n, bool tiled) {
  if (!m_Commands.empty() && m_Commands.back().page == page && m_Commands.back().tiled == tiled) {
    m_Commands.back().indexCount += n;
    return;
  }
  // The n indices must already be in m_Indices, since the start is counted back from its end.
  m_Commands.push_back({page, static_cast<std::uint32_t>(m_Indices.size() - n), n, tiled});
}

std::uint32_t UiBatch::Vertex(glm::vec2 local, glm::vec2 uv, const std::uint8_t* color, const glm::vec4& wrap) {
  UiVertex v;
  v.position = ToScreen(local);
  v.uv = uv;
  std::copy(color, color + 4, v.color);
  v.wrap = wrap;
  m_Vertices.push_back(v);
  return static_cast<std::uint32_t>(m_Vertices.size() - 1);
}

void UiBatch::Quad(glm::vec2 mn, glm::vec2 mx, const glm::vec4& uv, const glm::vec4& color, const AtlasPage* page, const glm::vec4& wrap) {
  // Written as a negated test so that NaN in a corner or in the alpha also rejects the quad.
  if (!(mx.x > mn.x && mx.y > mn.y && color.w > 0.f)) return;
  std::uint8_t c[4];
  Pack(color, c);
  std::uint32_t a = Vertex(mn, {uv.x, uv.y}, c, wrap);
  std::uint32_t b = Vertex({mx.x, mn.y}, {uv.z, uv.y}, c, wrap);
  std::uint32_t d = Vertex(mx, {uv.z, uv.w}, c, wrap);
  std::uint32_t e = Vertex({mn.x, mx.y}, {uv.x, uv.w}, c, wrap);
  m_Indices.insert(m_Indices.end(), {a, b, d, a, d, e});
  Command(page, 6, wrap.z > 0.f);
}

void UiBatch::Fan(const std::vector<glm::vec2>& pts, const std::vector<glm::vec2>& uvs, const glm::vec4& color, const AtlasPage* page) {
  if (pts.size() < 3 || !(color.w > 0.f)) return;
  std::uint8_t c[4];
  Pack(color, c);
  std::uint32_t first = static_cast<std::uint32_t>(m_Vertices.size());
  // Reads one uv per point, so `uvs` must be at least as long as `pts`.
  for (std::size_t i = 0; i < pts.size(); ++i) Vertex(pts[i], uvs[i], c, glm::vec4(0));
  std::uint32_t n = 0;
  // Each triangle joins the first point to two neighbours: 5 points give 3 triangles and 9
  // indices.
  for (std::uint32_t i = 1; i + 1 < pts.size(); ++i, n += 3) m_Indices.insert(m_Indices.end(), {first, first + i, first + i + 1});
  Command(page, n, false);
}

}  // namespace eng::ui
