#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace eng {

// Geometry built at run time: positions, normals, texture coordinates, vertex colours and triangle
// indices, plus optional morph targets (position offsets at full weight). Held by shared_ptr so
// several renderers can draw the same mesh; the GPU copy follows Version().
class Mesh {
 public:
  explicit Mesh(std::string name = {});

  const std::string& Name() const { return m_Name; }
  std::uint64_t Id() const { return m_Id; }
  // Grows on every change, so the renderer knows when to upload again.
  std::uint64_t Version() const { return m_Version; }

  void Clear();
  void SetPositions(std::span<const glm::vec3> positions);
  void SetNormals(std::span<const glm::vec3> normals);
  void SetUVs(std::span<const glm::vec2> uvs);
  void SetColors(std::span<const glm::vec4> colors);
  void SetIndices(std::span<const std::uint32_t> indices);
  // Smooth normals from the triangles (area-weighted); vertices no triangle uses point up.
  void RecomputeNormals();

  const std::vector<glm::vec3>& Positions() const { return m_Positions; }
  const std::vector<glm::vec3>& Normals() const { return m_Normals; }
  const std::vector<glm::vec2>& UVs() const { return m_UVs; }
  const std::vector<glm::vec4>& Colors() const { return m_Colors; }
  const std::vector<std::uint32_t>& Indices() const { return m_Indices; }
  std::size_t VertexCount() const { return m_Positions.size(); }
  std::size_t TriangleCount() const { return m_Indices.size() / 3; }

  // Index ranges drawn with one material slot each; none means one range over every index.
  struct SubMesh {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  void SetSubMeshes(std::vector<SubMesh> subMeshes);
  // The ranges, or one range over every index when none were set.
  std::vector<SubMesh> SubMeshes() const;

  // Morph targets: offsets of every vertex at weight 100 (the authoring convention 0..100).
  void SetMorphTargets(std::vector<std::vector<glm::vec3>> targets);
  std::size_t MorphTargetCount() const { return m_Morphs.size(); }
  const std::vector<std::vector<glm::vec3>>& MorphTargets() const { return m_Morphs; }
  // The positions with the targets added by their weights (0..100; missing weights count as 0).
  std::vector<glm::vec3> MorphedPositions(const std::vector<float>& weights) const;

  // Axis-aligned bounds of the positions; both zero for an empty mesh.
  glm::vec3 BoundsMin() const { return m_Min; }
  glm::vec3 BoundsMax() const { return m_Max; }

  // True when the arrays agree (every non-empty attribute array matches the position count and
  // every index is in range); the renderer refuses to draw an inconsistent mesh.
  bool IsConsistent() const;

 private:
  void Touch();
  std::string m_Name;
  std::uint64_t m_Id;
  std::uint64_t m_Version = 1;
  std::vector<glm::vec3> m_Positions, m_Normals;
  std::vector<glm::vec2> m_UVs;
  std::vector<glm::vec4> m_Colors;
  std::vector<std::uint32_t> m_Indices;
  std::vector<std::vector<glm::vec3>> m_Morphs;
  std::vector<SubMesh> m_SubMeshes;
  glm::vec3 m_Min{0}, m_Max{0};
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace eng
