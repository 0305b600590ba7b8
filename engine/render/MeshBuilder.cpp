/*
 * Turns primitive descriptions into separate, flat-shaded triangles and packs them into a mesh.
 * Add picks a generator for the shape; the generator works in local space and passes triangles to
 * Emit, which applies the placement and hands them to Triangle, where winding, normal and texture
 * coordinates are settled. The per-vertex arrays grow in step, so one index addresses the same
 * vertex in all of them. Generators need not care about winding, as long as they give an outward
 * direction. Build reads the arrays without changing them, so more parts can be added and the mesh
 * built again.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

namespace eng {

namespace {
struct ShapeName {
  PrimitiveShape shape;
  const char* name;
};
constexpr std::array<ShapeName, 8> kShapeNames{{{PrimitiveShape::Box, "box"},
                                                {PrimitiveShape::Cylinder, "cylinder"},
                                                {PrimitiveShape::Cone, "cone"},
                                                {PrimitiveShape::Sphere, "sphere"},
                                                {PrimitiveShape::Capsule, "capsule"},
                                                {PrimitiveShape::Disc, "disc"},
                                                {PrimitiveShape::Torus, "torus"},
                                                {PrimitiveShape::Ribbon, "ribbon"}}};

glm::vec3 Apply(const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1)); }
}  // namespace

const char* PrimitiveShapeName(PrimitiveShape shape) {
  for (const auto& s : kShapeNames)
    if (s.shape == shape) return s.name;
  return "?";
}

void MeshBuilder::Add(const PrimitiveDesc& p) {
  m_Current = &p;
  // Read from right to left, the product takes a model position back to local space, scales it,
  // places it again and then moves it, so the placement must be invertible. A part placed at x 5
  // with scale 2 and no offset takes a vertex at 5.5 to local 0.5, then 1, then 6.
  if (p.morphTarget >= 0) {
    // The part's full-weight placement: scaled about and moved from its own centre.
    m_MorphPlacement = glm::translate(glm::mat4(1), p.morphOffset) * p.placement * glm::scale(glm::mat4(1), p.morphScale) *
                       glm::inverse(p.placement);
  }
  switch (p.shape) {
    case PrimitiveShape::Box: AddBox(p); break;
    case PrimitiveShape::Cylinder: AddRevolved(p); break;
    // A cone is a revolved shape whose top radius is zero, whatever taper the description holds.
    // The change is made on a copy because the caller's description is const.
    case PrimitiveShape::Cone: {
      PrimitiveDesc cone = p;
      cone.taper = 0;
      m_Current = &p;
      AddRevolved(cone);
      break;
    }
    case PrimitiveShape::Sphere: AddSphere(p, 0); break;
    // The value passed is half the straight middle: the half height less the cap radius. Size (1,
    // 3, 1) gives 1.5 - 0.5 = 1. A capsule no taller than its narrower width gives 0 and becomes a
    // plain sphere or ellipsoid.
    case PrimitiveShape::Capsule: AddSphere(p, std::max(0.f, p.size.y * 0.5f - std::min(p.size.x, p.size.z) * 0.5f)); break;
    case PrimitiveShape::Disc: AddDisc(p); break;
    case PrimitiveShape::Torus: AddTorus(p); break;
    case PrimitiveShape::Ribbon: AddRibbon(p); break;
  }
  m_Current = nullptr;
}

void MeshBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec3& outward, const glm::vec4& color, int slot) {
  glm::vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  // Returning here adds no vertices at all, so the arrays stay in whole triangles and Emit's loop
  // over new vertices finds nothing to do.
  if (len < 1e-12f) return;  // degenerate: nothing to see
  n /= len;
  // Swapping two corners reverses the winding, so the normal has to be negated with it. Only the
  // sign of the dot product counts, so outward need not have unit length.
  if (glm::dot(n, outward) < 0) {
    std::swap(b, c);
    n = -n;
  }
  for (const glm::vec3& p : {a, b, c}) {
    m_Positions.push_back(p);
    m_Normals.push_back(n);
    // Planar texture coordinates from the dominant axis of the face: enough for tiling patterns.
    glm::vec3 an = glm::abs(n);
    // A face looking mostly up or down uses x and z, one looking along x uses z and y, and the
    // rest use x and y; ties go to y first, then x. The coordinates are model units, so patterns
    // keep their scale across parts of different sizes.
    m_UVs.push_back(an.y >= an.x && an.y >= an.z ? glm::vec2(p.x, p.z) : an.x >= an.z ? glm::vec2(p.z, p.y) : glm::vec2(p.x, p.y));
    m_Colors.push_back(color);
    m_MorphTarget.push_back(-1);
    // An explicit slot wins, then that of the part being added; a triangle added outside Add goes
    // to slot 0. Negative part slots are raised to 0 as well, since Build would match no group to
    // them.
    m_Slot.push_back(slot >= 0 ? slot : m_Current ? std::max(0, m_Current->slot) : 0);
    m_MorphPosition.push_back(p);
  }
}

void MeshBuilder::Emit(const PrimitiveDesc& p, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outwardLocal) {
  // Outward is a direction in the primitive's local space; carry it through the placement's
  // linear part (inverse transpose keeps it a normal under non-uniform scale).
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.placement)));
  // Triangle may add three vertices or none, so the new ones are found by comparing sizes. It
  // marks them as belonging to no target, and the loop below overwrites that for a morphing part.
  std::size_t before = m_Positions.size();
  Triangle(Apply(p.placement, a), Apply(p.placement, b), Apply(p.placement, c), normalMatrix * outwardLocal, p.color);
  if (p.morphTarget < 0) return;
  for (std::size_t i = before; i < m_Positions.size(); ++i) {
    m_MorphTarget[i] = p.morphTarget;
    m_MorphPosition[i] = Apply(m_MorphPlacement, m_Positions[i]);
  }
}

void MeshBuilder::AddBox(const PrimitiveDesc& p) {
  glm::vec3 h = p.size * 0.5f;
  glm::vec3 v[8];
  // The bits of the corner number choose the sides: bit 0 for x, bit 1 for y, bit 2 for z. Corner
  // 6 is binary 110, so it lies at -x, +y, +z.
  for (int i = 0; i < 8; ++i) v[i] = {i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
  // Faces as corner indices, with their outward direction.
  const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  const glm::vec3 out[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
  for (int f = 0; f < 6; ++f) {
    Emit(p, v[faces[f][0]], v[faces[f][1]], v[faces[f][2]], out[f]);
    Emit(p, v[faces[f][0]], v[faces[f][2]], v[faces[f][3]], out[f]);
  }
}

void MeshBuilder::AddRevolved(const PrimitiveDesc& p) {
  // Zero or a negative count means the default of 8, and a count of 1 or 2 is raised to 3, the
  // fewest sides that enclose a volume.
  const int n = std::max(3, p.segments > 0 ? p.segments : 8);
  const float rx = p.size.x * 0.5f, rz = p.size.z * 0.5f, hy = p.size.y * 0.5f;
  const float taper = std::clamp(p.taper, 0.f, 4.f);
  auto ring = [&](int i, float scale, float y) {
    // The modulo brings the last segment back to exactly the angle of the first, so the seam
    // closes without a rounding gap.
    float a = glm::two_pi<float>() * float(i % n) / float(n);
    return glm::vec3(std::cos(a) * rx * scale, y, std::sin(a) * rz * scale);
  };
  const glm::vec3 bottom(0, -hy, 0), top(0, hy, 0);
  for (int i = 0; i < n; ++i) {
    glm::vec3 b0 = ring(i, 1, -hy), b1 = ring(i + 1, 1, -hy);
    glm::vec3 t0 = ring(i, taper, hy), t1 = ring(i + 1, taper, hy);
    // The sum of two rim points aims at the middle of the wall between them; its length does not
    // matter, as it only decides the winding.
    glm::vec3 side = glm::vec3(b0.x + b1.x, 0, b0.z + b1.z);
    Emit(p, b0, b1, t1, side);
    // At taper 0 both top points meet in the apex, so the second wall triangle and the top cap
    // would have no area. With 8 segments a closed cylinder has 32 triangles and a cone 16.
    if (taper > 0) Emit(p, b0, t1, t0, side);
    if (p.open) continue;
    Emit(p, bottom, b0, b1, {0, -1, 0});
    if (taper > 0) Emit(p, top, t0, t1, {0, 1, 0});
  }
}

void MeshBuilder::AddSphere(const PrimitiveDesc& p, float capsuleHalf) {
  const int n = std::max(4, p.segments > 0 ? p.segments : 10);
  // With 10 segments, n / 2 is 5 and becomes 6 rings, so ring 3 lies exactly on the equator; 8
  // segments give 4 rings.
  const int rings = std::max(2, n / 2 + (n / 2) % 2);  // even, so a capsule splits at the equator
  const float rx = p.size.x * 0.5f, rz = p.size.z * 0.5f;
  // A true capsule needs caps as tall as their radius, whereas a plain sphere stretches to the
  // full height of the box.
  const float ry = capsuleHalf > 0 ? std::min(rx, rz) : p.size.y * 0.5f;
  // A capsule is a sphere cut at its equator, the halves moved apart by the straight middle.
  auto point = [&](int ring, int seg, bool upper) {
    float phi = glm::pi<float>() * float(ring) / float(rings);  // 0 at the top
    float th = glm::two_pi<float>() * float(seg % n) / float(n);
    float y = std::cos(phi) * ry + (upper ? capsuleHalf : -capsuleHalf);
    return glm::vec3(std::sin(phi) * std::cos(th) * rx, y, std::sin(phi) * std::sin(th) * rz);
  };
  for (int r = 0; r < rings; ++r) {
    const bool upper = r < rings / 2;
    const glm::vec3 centre(0, upper ? capsuleHalf : -capsuleHalf, 0);
    for (int s = 0; s < n; ++s) {
      glm::vec3 a = point(r, s, upper), b = point(r, s + 1, upper), c = point(r + 1, s + 1, upper), d = point(r + 1, s, upper);
      // Outward is measured from the centre of the half the quad belongs to, since the two halves
      // of a capsule are moved apart.
      glm::vec3 out = (a + b + c + d) * 0.25f - centre;
      // At the poles two corners of the quad coincide, so one triangle is left out in the first
      // row and the other in the last. Ten segments and six rings give 100 triangles.
      if (r > 0) Emit(p, a, b, c, out);
      if (r < rings - 1) Emit(p, a, c, d, out);
    }
  }
  if (capsuleHalf <= 0) return;
  // The straight wall joins the upper half's equator to the lower half's, which have the same x
  // and z and differ only in height.
  for (int s = 0; s < n; ++s) {
    glm::vec3 a = point(rings / 2, s, true), b = point(rings / 2, s + 1, true);
    glm::vec3 c = point(rings / 2, s + 1, false), d = point(rings / 2, s, false);
    glm::vec3 out(a.x + b.x, 0, a.z + b.z);
    Emit(p, a, b, c, out);
    Emit(p, a, c, d, out);
  }
}

void MeshBuilder::AddDisc(const PrimitiveDesc& p) {
  const int n = std::max(3, p.segments > 0 ? p.segments : 16);
  const float rx = p.size.x * 0.5f, rz = p.size.z * 0.5f;
  for (int i = 0; i < n; ++i) {
    float a0 = glm::two_pi<float>() * float(i) / float(n), a1 = glm::two_pi<float>() * float(i + 1) / float(n);
    // A fan around the centre, facing up only; there is no underside.
    Emit(p, {0, 0, 0}, {std::cos(a0) * rx, 0, std::sin(a0) * rz}, {std::cos(a1) * rx, 0, std::sin(a1) * rz}, {0, 1, 0});
  }
}

void MeshBuilder::AddTorus(const PrimitiveDesc& p) {
  const int n = std::max(3, p.segments > 0 ? p.segments : 12);
  const int m = std::max(3, n / 2);
  // In a unit ring of outer radius 0.5: the tube's radial half-width, and the ring through its middle.
  const float tube = 0.5f * std::clamp(p.thickness, 0.01f, 1.f) * 0.5f, major = 0.5f - tube;
  // Without a height the tube gets one equal to its radial width along x. Thickness 0.3 gives tube
  // 0.075 and major 0.425; at size.x 2 the outer radius is 1, the hole's radius 0.7 and the half
  // height 0.15.
  const float halfHeight = p.size.y > 0 ? p.size.y * 0.5f : tube * p.size.x;
  auto point = [&](int i, int j, glm::vec3* centre) {
    float a = glm::two_pi<float>() * float(i % n) / float(n), b = glm::two_pi<float>() * float(j % m) / float(m);
    if (centre) *centre = glm::vec3(std::cos(a) * major * p.size.x, 0, std::sin(a) * major * p.size.z);
    float r = major + tube * std::cos(b);
    return glm::vec3(std::cos(a) * r * p.size.x, std::sin(b) * halfHeight, std::sin(a) * r * p.size.z);
  };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j) {
      glm::vec3 c0, c1;
      glm::vec3 a = point(i, j, &c0), b = point(i + 1, j, &c1), c = point(i + 1, j + 1, nullptr), d = point(i, j + 1, nullptr);
      // Outward is taken from the middle of the tube, not from the origin, because faces on the
      // inner side of the ring must look towards the axis.
      glm::vec3 ringCentre = (c0 + c1) * 0.5f;
      Emit(p, a, b, c, (a + b + c) / 3.f - ringCentre);
      Emit(p, a, c, d, (a + c + d) / 3.f - ringCentre);
    }
}

void MeshBuilder::AddRibbon(const PrimitiveDesc& p) {
  if (p.points.size() < 2) return;
  const float half = std::max(0.f, p.width) * 0.5f;
  glm::vec3 side(1, 0, 0);
  std::vector<glm::vec3> left, right;
  for (std::size_t i = 0; i < p.points.size(); ++i) {
    // An inner point takes its direction from its two neighbours, so the strip turns halfway at a
    // bend; the end points use their single step. Height is dropped from the direction, which
    // keeps the cross-section level on a slope.
    glm::vec3 prev = p.points[i > 0 ? i - 1 : i], next = p.points[i + 1 < p.points.size() ? i + 1 : i];
    glm::vec3 dir = next - prev;
    dir.y = 0;
    // A zero-length step keeps the previous side, so coincident points give no NaN.
    if (glm::length(dir) > 1e-6f) side = glm::normalize(glm::vec3(dir.z, 0, -dir.x));
    left.push_back(p.points[i] - side * half);
    right.push_back(p.points[i] + side * half);
  }
  for (std::size_t i = 0; i + 1 < p.points.size(); ++i) {
    Emit(p, left[i], right[i], right[i + 1], {0, 1, 0});
    Emit(p, left[i], right[i + 1], left[i + 1], {0, 1, 0});
  }
}

void MeshBuilder::Build(Mesh& mesh) const {
  mesh.Clear();
  // Triangles grouped by material slot, each group one sub-mesh.
  int slots = 1;
  // Slots run from 0 to the highest one used, and an unused slot still gets an empty range, so the
  // sub-mesh index equals the slot. Parts in slots 0 and 2 give three ranges, the middle one with
  // count 0.
  for (int s : m_Slot) slots = std::max(slots, s + 1);
  std::vector<std::uint32_t> indices;
  indices.reserve(m_Positions.size());
  std::vector<Mesh::SubMesh> subMeshes;
  for (int s = 0; s < slots; ++s) {
    Mesh::SubMesh sm{static_cast<std::uint32_t>(indices.size()), 0};
    // The three vertices of a triangle lie side by side with the same slot, so picking them in
    // order keeps triangles whole.
    for (std::size_t i = 0; i < m_Positions.size(); ++i)
      if (m_Slot[i] == s) indices.push_back(static_cast<std::uint32_t>(i));
    sm.count = static_cast<std::uint32_t>(indices.size()) - sm.first;
    subMeshes.push_back(sm);
  }
  mesh.SetPositions(m_Positions);
  mesh.SetNormals(m_Normals);
  mesh.SetUVs(m_UVs);
  mesh.SetColors(m_Colors);
  mesh.SetIndices(indices);
  // With one slot the mesh's own fallback, a single range over every index, already says the same.
  if (slots > 1) mesh.SetSubMeshes(std::move(subMeshes));
  int targets = 0;
  for (int t : m_MorphTarget) targets = std::max(targets, t + 1);
  if (targets > 0) {
    // Each target needs an offset for every vertex, or Mesh::IsConsistent fails; vertices outside
    // the target keep zero and stay still.
    std::vector<std::vector<glm::vec3>> morphs(targets, std::vector<glm::vec3>(m_Positions.size(), glm::vec3(0)));
    for (std::size_t i = 0; i < m_Positions.size(); ++i)
      if (m_MorphTarget[i] >= 0) morphs[m_MorphTarget[i]][i] = m_MorphPosition[i] - m_Positions[i];
    mesh.SetMorphTargets(std::move(morphs));
  }
}

MeshPtr MeshBuilder::Build(std::string name) const {
  auto mesh = std::make_shared<Mesh>(std::move(name));
  Build(*mesh);
  return mesh;
}

}  // namespace eng
