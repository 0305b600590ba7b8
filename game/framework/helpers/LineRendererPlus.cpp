/*
 * Builds a ribbon by placing two vertices at each point, one on either side, and joining
 * neighbouring pairs with two triangles. BuildMesh depends only on its arguments; Generate feeds
 * it the component's fields, so changed positions or thickness show only after another Generate.
 */
#include "game/framework/helpers/LineRendererPlus.h"

#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/data/Fields.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace game {

ENG_COMPONENT(LineRendererPlus);

void LineRendererPlus::BindFields(eng::Fields<LineRendererPlus>& f) {
  f("m_MeshRenderer", &LineRendererPlus::m_MeshRenderer);
  f("m_Thickness", &LineRendererPlus::m_Thickness).Range(0, 1000);
  f("m_Positions", &LineRendererPlus::m_Positions);
}

namespace {
constexpr float kEpsilon = 1e-6f;

// A vector too short to have a direction gives zero instead of a division by almost nothing;
// BuildMesh tests for that zero.
glm::vec3 SafeNormalize(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > kEpsilon ? v / length : glm::vec3(0);
}
}  // namespace

std::shared_ptr<eng::Mesh> LineRendererPlus::BuildMesh(const std::vector<glm::vec3>& _Positions, float _Thickness) {
  auto mesh = std::make_shared<eng::Mesh>("Line");
  if (_Positions.size() < 2) return mesh;

  std::vector<glm::vec3> vertices;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> triangles;
  vertices.reserve(_Positions.size() * 2);
  uvs.reserve(_Positions.size() * 2);

  const glm::vec3 up(0, 1, 0);
  // A point one unit before the first, so the first pair of vertices faces the first segment.
  glm::vec3 prev = _Positions[0] - SafeNormalize(_Positions[1] - _Positions[0]);
  glm::vec3 side(1, 0, 0);  // used until a segment gives a direction
  float s = 0;
  const std::size_t count = _Positions.size();
  // For points (0,0,0) and (2,0,0) with thickness 0.5, prev starts at (-1,0,0) and side is
  // (0,0,-1). The first pair lies at z 0.5 and -0.5 with u = 1 / 0.5 = 2, the second gets u = 3 /
  // 0.5 = 6.
  for (std::size_t j = 0; j < count; ++j) {
    const glm::vec3& p = _Positions[j];
    const glm::vec3 d = prev - p;
    // Coincident or vertical segments have no side of their own: they keep the previous one.
    if (const glm::vec3 n = SafeNormalize(glm::cross(d, up)); n != glm::vec3(0)) side = n;
    vertices.push_back(p - side * _Thickness);
    vertices.push_back(p + side * _Thickness);
    s += glm::length(d);
    // A zero thickness would divide by zero, so plain distance is used.
    const float u = _Thickness > 0 ? s / _Thickness : s;
    uvs.emplace_back(u, 0);
    uvs.emplace_back(u, 1);
    if (j + 1 < count) {
      // Point j owns vertices 2j and 2j + 1, so b to b + 3 span the segment to the next point.
      // This corner order makes a level ribbon face up.
      const auto b = static_cast<std::uint32_t>(2 * j);
      triangles.insert(triangles.end(), {b + 1, b, b + 3, b, b + 2, b + 3});
    }
    prev = p;
  }
  mesh->SetPositions(vertices);
  mesh->SetUVs(uvs);
  mesh->SetIndices(triangles);
  mesh->RecomputeNormals();
  return mesh;
}

void LineRendererPlus::Generate() {
  if (!m_MeshRenderer) {
    auto& renderer = GetObject().GetOrAddComponent<eng::MeshRenderer>();
    renderer.m_CastShadows = false;
    m_MeshRenderer.Reset(&renderer);
  }
  m_MeshRenderer->SetMesh(BuildMesh(m_Positions, m_Thickness));
}

}  // namespace game
