/*
 * Converts a box or cylinder in an object's space into what the navigation bake takes in.
 * WorldFootprint reduces it to a centre, half extents and a yaw, so any tilt is dropped;
 * AppendTriangles sends every vertex through the full matrix and keeps tilt and uneven scale.
 */
#include "engine/nav/NavShape.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

namespace eng {
namespace {

constexpr int kCylinderSides = 24;

// Winds the triangle so that its normal points away from `inside`, swapping two corners if it does
// not. Callers can therefore list corners in either order, and mirrored transforms work too. This
// holds for convex shapes with `inside` within them.
void AddTriangle(std::vector<float>& v, std::vector<int>& t, const glm::vec3& inside, int a, int b, int c) {
  auto at = [&](int i) { return glm::vec3(v[3 * i], v[3 * i + 1], v[3 * i + 2]); };
  glm::vec3 n = glm::cross(at(b) - at(a), at(c) - at(a));
  if (glm::dot(n, (at(a) + at(b) + at(c)) / 3.f - inside) < 0) std::swap(b, c);
  t.insert(t.end(), {a, b, c});
}

}  // namespace

// A box may have negative sizes, since the footprint takes their absolute value and AddTriangle
// corrects the winding; a cylinder needs positive ones.
bool NavShape::HasShape() const {
  if (m_Cylinder) return m_Radius > 0 && m_Height > 0;
  return m_Size.x != 0 && m_Size.y != 0 && m_Size.z != 0;
}

NavFootprint NavShape::WorldFootprint() const {
  const glm::mat4& m = GetTransform().LocalToWorld();
  glm::vec3 scale(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2])));
  NavFootprint f;
  f.cylinder = m_Cylinder;
  f.center = glm::vec3(m * glm::vec4(m_Center, 1));
  if (m_Cylinder) {
    // The footprint stays round under uneven scale, so the larger axis wins: radius 0.5 with scale
    // x 2 and z 3 gives 1.5.
    float radius = m_Radius * std::max(scale.x, scale.z);
    f.halfExtents = {radius, 0.5f * m_Height * scale.y, radius};
  } else {
    f.halfExtents = 0.5f * glm::abs(m_Size) * scale;
    // A rotation about y takes the x axis to (cos, 0, -sin).
    f.yaw = std::atan2(-m[0].z, m[0].x);
  }
  return f;
}

void NavShape::AppendTriangles(std::vector<float>& v, std::vector<int>& t) const {
  const glm::mat4& m = GetTransform().LocalToWorld();
  // The arrays may already hold other shapes, so indices start after their vertices: 24 floats
  // mean 8 vertices and a base of 8. Must be read before the first push.
  int base = static_cast<int>(v.size() / 3);
  auto push = [&](const glm::vec3& local) {
    glm::vec3 w(m * glm::vec4(m_Center + local, 1));
    v.insert(v.end(), {w.x, w.y, w.z});
  };
  glm::vec3 inside(m * glm::vec4(m_Center, 1));
  if (!m_Cylinder) {
    glm::vec3 h = 0.5f * m_Size;
    // Corner 5 is binary 101: +x, -y, +z.
    for (int i = 0; i < 8; ++i) push({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    // Two triangles per face; corners are numbered by their (x, y, z) bits.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (auto& q : faces) {
      AddTriangle(v, t, inside, base + q[0], base + q[1], base + q[2]);
      AddTriangle(v, t, inside, base + q[0], base + q[2], base + q[3]);
    }
    return;
  }
  float half = 0.5f * m_Height;
  // Vertex order the indices below depend on: top centre, bottom centre, then a top and bottom rim
  // pair for each side, so pair i starts at base + 2 + 2 * i.
  push({0, half, 0});
  push({0, -half, 0});
  for (int i = 0; i < kCylinderSides; ++i) {
    float a = 2.f * 3.14159265f * static_cast<float>(i) / kCylinderSides;
    glm::vec3 rim(m_Radius * std::cos(a), 0, m_Radius * std::sin(a));
    push(rim + glm::vec3(0, half, 0));
    push(rim - glm::vec3(0, half, 0));
  }
  for (int i = 0; i < kCylinderSides; ++i) {
    int top0 = base + 2 + 2 * i, bottom0 = top0 + 1;
    // The modulo closes the ring: side 23 joins back to pair 0.
    int top1 = base + 2 + 2 * ((i + 1) % kCylinderSides), bottom1 = top1 + 1;
    AddTriangle(v, t, inside, base, top0, top1);
    AddTriangle(v, t, inside, base + 1, bottom1, bottom0);
    AddTriangle(v, t, inside, top0, bottom0, bottom1);
    AddTriangle(v, t, inside, top0, bottom1, top1);
  }
}

}  // namespace eng
