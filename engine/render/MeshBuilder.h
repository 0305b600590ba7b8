#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"

namespace eng {

// The primitive shapes low-poly models are made of.
enum class PrimitiveShape { Box, Cylinder, Cone, Sphere, Capsule, Disc, Torus, Ribbon };

// One primitive of a model. Every solid shape fits the box `size` centred on the origin before the
// placement (`placement` maps that local space into the model). Cylinders and cones stand along Y;
// `taper` is the top radius as a fraction of the bottom one (1 for a cylinder, 0 for a cone); a disc
// lies flat facing up; a torus lies flat, `size.y` tall, its tube `thickness` a fraction of its outer radius;
// a ribbon is a flat strip facing up along `points`, `width` wide.
struct PrimitiveDesc {
  PrimitiveShape shape = PrimitiveShape::Box;
  glm::vec3 size{1};
  glm::mat4 placement{1};
  glm::vec4 color{1};
  int slot = 0;  // the material slot (sub-mesh) this part is drawn with
  int segments = 0;  // 0 picks the shape's low-poly default
  float taper = 1;
  bool open = false;  // a cylinder or cone without its end faces: a wall whose ends are never seen
  float thickness = 0.3f;
  float width = 0.2f;
  std::vector<glm::vec3> points;
  // Where this part goes at full weight of a morph target (offset and scale about its centre).
  int morphTarget = -1;
  glm::vec3 morphOffset{0};
  glm::vec3 morphScale{1};
};

const char* PrimitiveShapeName(PrimitiveShape shape);

// Accumulates faceted triangles (each triangle has its own vertices and a face normal, which gives
// the flat-shaded look) and turns them into a Mesh.
class MeshBuilder {
 public:
  void Add(const PrimitiveDesc& primitive);
  // A triangle whose front faces along `outward` (it is flipped when wound the other way), in the
  // material slot `slot` (by default the slot of the part being added).
  void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec3& outward, const glm::vec4& color, int slot = -1);

  std::size_t VertexCount() const { return m_Positions.size(); }
  std::size_t TriangleCount() const { return m_Positions.size() / 3; }
  // Writes everything into `mesh` (cleared first), morph targets included when any part has one.
  void Build(Mesh& mesh) const;
  MeshPtr Build(std::string name) const;

 private:
  void AddBox(const PrimitiveDesc& p);
  void AddRevolved(const PrimitiveDesc& p);
  void AddSphere(const PrimitiveDesc& p, float capsuleHalf);
  void AddDisc(const PrimitiveDesc& p);
  void AddTorus(const PrimitiveDesc& p);
  void AddRibbon(const PrimitiveDesc& p);
  void Emit(const PrimitiveDesc& p, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outwardLocal);

  std::vector<glm::vec3> m_Positions, m_Normals;
  std::vector<glm::vec2> m_UVs;
  std::vector<glm::vec4> m_Colors;
  // Per vertex: the morph target it belongs to and its position at full weight.
  std::vector<int> m_Slot;
  std::vector<int> m_MorphTarget;
  std::vector<glm::vec3> m_MorphPosition;
  const PrimitiveDesc* m_Current = nullptr;
  glm::mat4 m_MorphPlacement{1};
};

}  // namespace eng
