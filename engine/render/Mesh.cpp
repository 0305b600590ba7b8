/*
 * Stores vertex arrays, triangle indices, sub-mesh ranges and morph offsets, and raises the
 * version after each change so that a stale copy can be recognised. The setters take arrays of any
 * length in any order and compare nothing with one another; IsConsistent does that afterwards.
 * Bounds follow the base positions, so morphing does not widen them.
 */
#include "engine/render/Mesh.h"

#include <atomic>

#include <glm/geometric.hpp>

namespace eng {

namespace {
std::atomic<std::uint64_t> g_NextMeshId{1};
}

Mesh::Mesh(std::string name) : m_Name(std::move(name)), m_Id(g_NextMeshId++) {}

void Mesh::Touch() { ++m_Version; }

void Mesh::Clear() {
  m_Positions.clear();
  m_Normals.clear();
  m_UVs.clear();
  m_Colors.clear();
  m_Indices.clear();
  m_Morphs.clear();
  m_SubMeshes.clear();
  m_Min = m_Max = glm::vec3(0);
  Touch();
}

void Mesh::SetPositions(std::span<const glm::vec3> positions) {
  m_Positions.assign(positions.begin(), positions.end());
  if (m_Positions.empty()) {
    m_Min = m_Max = glm::vec3(0);
  } else {
    // Starting from a real point rather than zero keeps the origin out of the bounds: points with
    // x of 3 and 5 give 3..5, not 0..5.
    m_Min = m_Max = m_Positions.front();
    for (const auto& p : m_Positions) {
      m_Min = glm::min(m_Min, p);
      m_Max = glm::max(m_Max, p);
    }
  }
  Touch();
}

void Mesh::SetNormals(std::span<const glm::vec3> normals) {
  m_Normals.assign(normals.begin(), normals.end());
  Touch();
}

void Mesh::SetUVs(std::span<const glm::vec2> uvs) {
  m_UVs.assign(uvs.begin(), uvs.end());
  Touch();
}

void Mesh::SetColors(std::span<const glm::vec4> colors) {
  m_Colors.assign(colors.begin(), colors.end());
  Touch();
}

void Mesh::SetIndices(std::span<const std::uint32_t> indices) {
  m_Indices.assign(indices.begin(), indices.end());
  Touch();
}

void Mesh::SetMorphTargets(std::vector<std::vector<glm::vec3>> targets) {
  m_Morphs = std::move(targets);
  Touch();
}

void Mesh::SetSubMeshes(std::vector<SubMesh> subMeshes) {
  m_SubMeshes = std::move(subMeshes);
  Touch();
}

std::vector<Mesh::SubMesh> Mesh::SubMeshes() const {
  if (m_SubMeshes.empty()) return {SubMesh{0, static_cast<std::uint32_t>(m_Indices.size())}};
  return m_SubMeshes;
}

std::vector<glm::vec3> Mesh::MorphedPositions(const std::vector<float>& weights) const {
  std::vector<glm::vec3> pos = m_Positions;
  for (std::size_t t = 0; t < m_Morphs.size() && t < weights.size(); ++t) {
    // Weight 50 adds half of each offset. Weights outside 0..100 are not clamped, so they
    // extrapolate.
    const float w = weights[t] / 100.f;
    if (w == 0) continue;
    const auto& d = m_Morphs[t];
    for (std::size_t i = 0; i < pos.size() && i < d.size(); ++i) pos[i] += d[i] * w;
  }
  return pos;
}

void Mesh::RecomputeNormals() {
  std::vector<glm::vec3> normals(m_Positions.size(), glm::vec3(0));
  for (std::size_t i = 0; i + 2 < m_Indices.size(); i += 3) {
    std::uint32_t a = m_Indices[i], b = m_Indices[i + 1], c = m_Indices[i + 2];
    if (a >= m_Positions.size() || b >= m_Positions.size() || c >= m_Positions.size()) continue;
    // Left unnormalised: its length is twice the triangle's area, so larger faces pull a shared
    // normal harder. Edges 2 and 3 long at a right angle give length 6.
    glm::vec3 n = glm::cross(m_Positions[b] - m_Positions[a], m_Positions[c] - m_Positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) {
    float len = glm::length(n);
    // Normals of opposite faces can also cancel out; dividing by a length near zero would give NaN
    // or wild values, so those vertices point up too.
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
  }
  m_Normals = std::move(normals);
  Touch();
}

bool Mesh::IsConsistent() const {
  const std::size_t n = m_Positions.size();
  if (!m_Normals.empty() && m_Normals.size() != n) return false;
  if (!m_UVs.empty() && m_UVs.size() != n) return false;
  if (!m_Colors.empty() && m_Colors.size() != n) return false;
  if (m_Indices.size() % 3 != 0) return false;
  for (std::uint32_t i : m_Indices)
    if (i >= n) return false;
  for (const auto& m : m_Morphs)
    if (m.size() != n) return false;
  // Widened before adding, so where size_t has 64 bits a large first plus count cannot wrap around
  // and pass the test.
  for (const auto& sm : m_SubMeshes)
    if (std::size_t(sm.first) + sm.count > m_Indices.size()) return false;
  return true;
}

}  // namespace eng
