// Landscapes of stacked upright solids built as the surface a camera above can see.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/StackedSolids.h"

namespace {

// Feeds small arrangements of solids through StackedSolids and MeshBuilder and measures the
// surface that comes out. Part describes one solid centred at a point, Build sends a list of them
// through both builders and sums the mesh into a Surface, and the tests compare that with areas
// worked out by hand. The areas per height show which layer is visible, while the undersides and
// side faces show what was left out. The last test bypasses Build and compares triangle counts
// directly.
eng::PrimitiveDesc Part(eng::PrimitiveShape shape, glm::vec3 size, glm::vec3 at, int segments = 24) {
  eng::PrimitiveDesc p;
  p.shape = shape;
  p.size = size;
  p.placement = glm::translate(glm::mat4(1), at);
  p.segments = segments;
  return p;
}

// What the built mesh shows: the area of its up-facing faces per height, how many faces look
// down, and the side faces (their centres).
struct Surface {
  std::map<int, float> topArea;  // by height in millimetres
  int downFaces = 0;
  std::vector<glm::vec3> sideCentres;
  float TotalTop() const {
    float a = 0;
    for (auto [h, area] : topArea) a += area;
    return a;
  }
};

Surface Build(const std::vector<eng::PrimitiveDesc>& parts) {
  eng::StackedSolids solids;
  for (const auto& p : parts) solids.Add(p);
  eng::MeshBuilder builder;
  solids.Build(builder);
  auto mesh = builder.Build("ground");
  Surface s;
  const auto& pos = mesh->Positions();
  const auto& nrm = mesh->Normals();
  for (std::size_t t = 0; t < mesh->TriangleCount(); ++t) {
    const glm::vec3 a = pos[3 * t], b = pos[3 * t + 1], c = pos[3 * t + 2], n = nrm[3 * t];
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.f) << "winding of triangle " << t;
    // Half the length of the cross product of two edges is the triangle's area. Rounding to whole
    // millimetres puts vertices that differ by float error under one key, so a height of 0.2 is
    // found at 200.
    if (n.y > 0.99f) s.topArea[int(std::lround(a.y * 1000))] += glm::length(glm::cross(b - a, c - a)) * 0.5f;
    else if (n.y < -0.99f) ++s.downFaces;
    else s.sideCentres.push_back((a + b + c) / 3.f);
  }
  return s;
}

// The area of a regular polygon as a fan of equal triangles. For radius 6 and 24 segments it is
// 0.5 * 24 * 36 * sin(15 degrees), about 111.8, while the full circle has 113.1, so the circle's
// formula would overstate what the mesh can show.
float PolygonArea(float radius, int segments) {
  return 0.5f * float(segments) * radius * radius * std::sin(glm::two_pi<float>() / float(segments));
}

TEST(StackedSolids, ALayerShowsOnlyWhereNothingLiesOnItAndNoUndersides) {
  // Sand 0.2 high, grass standing on it, a flat patch on the grass.
  const auto sand = Part(eng::PrimitiveShape::Cylinder, {12, 0.2f, 12}, {0, -0.1f, 0});
  // The tops lie at -0.1 + 0.1 = 0 for the sand, 0.1 + 0.1 = 0.2 for the grass and 0.2 + 0.01 =
  // 0.21 for the patch, which gives the keys 0, 200 and 210 below.
  const auto grass = Part(eng::PrimitiveShape::Cylinder, {10, 0.2f, 10}, {0, 0.1f, 0});
  const auto patch = Part(eng::PrimitiveShape::Cylinder, {2, 0.02f, 2}, {1, 0.2f, 1}, 9);
  const Surface s = Build({sand, grass, patch});
  EXPECT_EQ(s.downFaces, 0);
  const float sandArea = PolygonArea(6, 24), grassArea = PolygonArea(5, 24), patchArea = PolygonArea(1, 9);
  // Each layer reaches a little under the one on it, so no pixel between them is left open.
  EXPECT_NEAR(s.topArea.at(0), sandArea - grassArea, 0.05f * (sandArea - grassArea));
  EXPECT_NEAR(s.topArea.at(200), grassArea - patchArea, 0.02f * grassArea);
  EXPECT_NEAR(s.topArea.at(210), patchArea, 1e-3f);
  // Seen from above, the layers together cover just the sand's outline, however the area is split
  // between them.
  EXPECT_NEAR(s.TotalTop(), sandArea, 0.02f * sandArea);
}

TEST(StackedSolids, OverlappingSolidsOfOneHeightShowTheirUnionOnce) {
  const auto a = Part(eng::PrimitiveShape::Box, {4, 1, 4}, {0, 0, 0});
  // The boxes span x from -2 to 2 and from 0 to 4, so they share a strip 2 wide: 16 + 16 - 8 = 24.
  const auto b = Part(eng::PrimitiveShape::Box, {4, 1, 4}, {2, 0, 0});
  const Surface s = Build({a, b});
  ASSERT_EQ(s.topArea.size(), 1u);
  EXPECT_NEAR(s.TotalTop(), 24.f, 0.3f);  // 6 by 4, not 32
  // The sides inside the other box are gone: none stands strictly inside the overlap.
  for (const glm::vec3& c : s.sideCentres)
    EXPECT_FALSE(c.x > 0.01f && c.x < 1.99f && std::abs(c.z) < 1.99f) << c.x << ", " << c.z;
  EXPECT_FALSE(s.sideCentres.empty());
}

TEST(StackedSolids, ASolidInsideAnotherAddsNothing) {
  const auto outer = Part(eng::PrimitiveShape::Box, {4, 1, 4}, {0, 0, 0});
  // Its top is at 0.25, under the box's 0.5, and its radius of 1 stays within the box's half width
  // of 2, so no part of it reaches the surface.
  const auto inner = Part(eng::PrimitiveShape::Cylinder, {2, 0.5f, 2}, {0, 0, 0});
  const Surface alone = Build({outer});
  const Surface both = Build({outer, inner});
  EXPECT_EQ(both.sideCentres.size(), alone.sideCentres.size());
  EXPECT_NEAR(both.TotalTop(), alone.TotalTop(), 1e-3f);
}

TEST(StackedSolids, AnOpenWallHidesWhatIsUnderItButShowsNoTop) {
  auto wall = Part(eng::PrimitiveShape::Cylinder, {10, 1, 10}, {0, 0, 0});
  wall.open = true;
  // The floor's top is at -0.7 + 0.2 = -0.5, level with the wall's lower edge. What remains
  // visible is the ring between radius 5 and radius 6, the single key of about -500.
  const auto floor = Part(eng::PrimitiveShape::Cylinder, {12, 0.4f, 12}, {0, -0.7f, 0});
  const Surface s = Build({wall, floor});
  ASSERT_EQ(s.topArea.size(), 1u);
  EXPECT_NEAR(s.topArea.begin()->first, -500, 1);
  EXPECT_NEAR(s.TotalTop(), PolygonArea(6, 24) - PolygonArea(5, 24), 0.05f * (PolygonArea(6, 24) - PolygonArea(5, 24)));
}

TEST(StackedSolids, PartsThatAreNotUprightPrismsAreBuiltWhole) {
  auto cone = Part(eng::PrimitiveShape::Cylinder, {2, 1, 2}, {5, 0, 0});
  cone.taper = 0.5f;
  auto tilted = Part(eng::PrimitiveShape::Box, {1, 1, 1}, {-5, 0, 0});
  // The rotation multiplies the existing placement on the right, so the box tilts about its own
  // centre and stays at x = -5.
  tilted.placement = glm::rotate(tilted.placement, 0.4f, glm::vec3(1, 0, 0));
  const auto sphere = Part(eng::PrimitiveShape::Sphere, {1, 1, 1}, {0, 3, 0});
  eng::MeshBuilder whole;
  for (const auto& p : {cone, tilted, sphere}) whole.Add(p);
  eng::StackedSolids solids;
  for (const auto& p : {cone, tilted, sphere}) solids.Add(p);
  eng::MeshBuilder stacked;
  solids.Build(stacked);
  // Equal counts show that no face was dropped or cut on the way through StackedSolids.
  EXPECT_EQ(stacked.TriangleCount(), whole.TriangleCount());
}

}  // namespace
