// Building low-poly meshes from primitives, and the mesh arrays themselves.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"

namespace {

// Builds meshes from primitive descriptions and checks their geometry: bounds, normals, winding,
// sub-mesh ranges and morph offsets. Each ShapeCase row runs through one parameterised test, and
// its flags choose which direction checks apply. A description goes to MeshBuilder::Add, Build
// turns what was added into a mesh, and the triangle checks read its arrays three vertices at a
// time, as faceted triangles share none. The other tests cover placement, degenerate ribbons,
// slots with morphs, and a mesh filled by hand.
struct ShapeCase {
  eng::PrimitiveShape shape;
  glm::vec3 size;
  bool closed;  // every face looks away from the centre
  bool flatUp;  // a flat shape facing up
};

class PrimitiveShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShapes, FacetedMeshFitsItsBoxAndFacesOutward) {
  const ShapeCase& c = GetParam();
  eng::PrimitiveDesc p;
  p.shape = c.shape;
  p.size = c.size;
  p.color = {0.2f, 0.4f, 0.6f, 1};
  eng::MeshBuilder b;
  b.Add(p);
  auto mesh = b.Build("m");
  ASSERT_GT(mesh->TriangleCount(), 3u) << eng::PrimitiveShapeName(c.shape);
  EXPECT_TRUE(mesh->IsConsistent());
  EXPECT_EQ(mesh->Colors().front(), p.color);
  const glm::vec3 half = c.size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_LE(mesh->BoundsMax()[axis], half[axis] + 1e-4f);
    EXPECT_GE(mesh->BoundsMin()[axis], -half[axis] - 1e-4f);
    // A disc has no height, so half is 0 on y and the check would demand an extent above 0. The
    // factor 0.8 leaves room for round shapes whose few corners do not reach the full radius.
    if (half[axis] > 0) {
      EXPECT_GT(mesh->BoundsMax()[axis], half[axis] * 0.8f) << "axis " << axis;
    }
  }
  const auto& pos = mesh->Positions();
  const auto& nrm = mesh->Normals();
  for (std::size_t t = 0; t < mesh->TriangleCount(); ++t) {
    glm::vec3 a = pos[3 * t], bb = pos[3 * t + 1], cc = pos[3 * t + 2];
    // The three corners of a faceted triangle carry the same normal, so the first one stands for
    // the face.
    glm::vec3 n = nrm[3 * t];
    EXPECT_NEAR(glm::length(n), 1.f, 1e-4f);
    // Faceted: the stored normal is the face's own, and the winding agrees with it.
    EXPECT_GT(glm::dot(glm::cross(bb - a, cc - a), n), 0.f);
    if (c.closed) {
      // The shapes are centred on the origin, so a face's centroid is also its direction from the
      // centre, and a positive dot product means it looks outward. The torus has this flag off
      // because the faces around its hole look toward the centre.
      EXPECT_GT(glm::dot(n, (a + bb + cc) / 3.f), -1e-4f) << "triangle " << t;
    }
    if (c.flatUp) {
      EXPECT_GT(n.y, 0.99f);
    }
  }
}

// The last argument names each case after its shape, so a failure shows which one broke. Test
// names must be unique, so a second row for the same shape would need another naming scheme.
INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveShapes,
    ::testing::Values(ShapeCase{eng::PrimitiveShape::Box, {1, 2, 3}, true, false},
                      ShapeCase{eng::PrimitiveShape::Cylinder, {1, 2, 1}, true, false},
                      ShapeCase{eng::PrimitiveShape::Cone, {2, 1, 2}, true, false},
                      ShapeCase{eng::PrimitiveShape::Sphere, {1, 1, 1}, true, false},
                      ShapeCase{eng::PrimitiveShape::Capsule, {0.5f, 2, 0.5f}, true, false},
                      ShapeCase{eng::PrimitiveShape::Disc, {3, 0, 3}, false, true},
                      ShapeCase{eng::PrimitiveShape::Torus, {2, 0.6f, 2}, false, false}),
    [](const auto& info) { return std::string(eng::PrimitiveShapeName(info.param.shape)); });

TEST(MeshBuilder, PlacementMovesAndTurnsThePart) {
  eng::PrimitiveDesc p;
  p.size = {2, 1, 1};
  // The turn is applied first and the lift second. After 90 degrees about y the side of length 2
  // lies along z, so z reaches 1, x reaches 0.5, and y starts at 5 - 0.5 = 4.5.
  p.placement = glm::translate(glm::mat4(1), glm::vec3(0, 5, 0)) * glm::rotate(glm::mat4(1), glm::radians(90.f), glm::vec3(0, 1, 0));
  eng::MeshBuilder b;
  b.Add(p);
  auto mesh = b.Build("turned");
  EXPECT_NEAR(mesh->BoundsMin().y, 4.5f, 1e-4f);
  EXPECT_NEAR(mesh->BoundsMax().z, 1.0f, 1e-4f) << "the long side now runs along z";
  EXPECT_NEAR(mesh->BoundsMax().x, 0.5f, 1e-4f);
}

TEST(MeshBuilder, RibbonHandlesTooFewAndRepeatedPoints) {
  eng::PrimitiveDesc p;
  p.shape = eng::PrimitiveShape::Ribbon;
  p.width = 1;
  // One point gives no direction to run along, so the part adds no triangles.
  p.points = {{0, 0, 0}};
  eng::MeshBuilder one;
  one.Add(p);
  EXPECT_EQ(one.TriangleCount(), 0u);

  // Both repeated pairs make segments of zero length, where normalising the direction would give
  // NaN. The path runs along z at x = 0 before it turns toward +x, so with width 1 its outer edge
  // lies at x = -0.5.
  p.points = {{0, 0, 0}, {0, 0, 0}, {0, 0, 2}, {0, 0, 2}, {2, 0, 2}};
  eng::MeshBuilder b;
  b.Add(p);
  auto mesh = b.Build("ribbon");
  EXPECT_TRUE(mesh->IsConsistent());
  for (const auto& v : mesh->Positions()) EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.z));
  EXPECT_NEAR(mesh->BoundsMin().x, -0.5f, 1e-4f) << "half the width on each side";
}

TEST(MeshBuilder, SlotsBecomeSubMeshesAndMorphsMoveTheirPart) {
  eng::PrimitiveDesc body, top;
  top.slot = 1;
  top.placement = glm::translate(glm::mat4(1), glm::vec3(0, 2, 0));
  top.morphTarget = 0;
  top.morphOffset = {0, 1, 0};
  eng::MeshBuilder b;
  b.Add(body);
  b.Add(top);
  auto mesh = b.Build("two");
  auto subs = mesh->SubMeshes();
  ASSERT_EQ(subs.size(), 2u);
  // A box has 6 faces of 2 triangles, which makes 36 indices, and the range of slot 1 starts right
  // behind them.
  EXPECT_EQ(subs[0].count, 36u);
  EXPECT_EQ(subs[1].first, 36u);
  ASSERT_EQ(mesh->MorphTargetCount(), 1u);
  const auto& delta = mesh->MorphTargets()[0];
  for (std::size_t i = 0; i < mesh->VertexCount(); ++i) {
    // The top part was lifted by 2, so a height of 1 separates its vertices from those of the
    // body.
    bool ofTop = mesh->Positions()[i].y > 1.f;
    EXPECT_EQ(delta[i], ofTop ? glm::vec3(0, 1, 0) : glm::vec3(0));
  }
  // Weights are 0..100: half weight moves the part half way.
  auto half = mesh->MorphedPositions({50.f});
  // An empty weight list counts as no morph at all. At weight 50 the offset of 1 lifts the top by
  // 0.5, while the body, with a delta of 0, stays put.
  auto none = mesh->MorphedPositions({});
  for (std::size_t i = 0; i < mesh->VertexCount(); ++i) {
    EXPECT_EQ(none[i], mesh->Positions()[i]);
    EXPECT_NEAR(half[i].y - mesh->Positions()[i].y, delta[i].y * 0.5f, 1e-6f);
  }
}

TEST(Mesh, ClearAndRebuildChangesTheVersionAndNormalsFollowTheTriangles) {
  eng::Mesh mesh("disc");
  const glm::vec3 v[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  const std::uint32_t tri[] = {0, 1, 2};
  mesh.SetPositions(v);
  mesh.SetIndices(tri);
  // Taken after both setters, so the increase below comes from RecomputeNormals alone.
  auto before = mesh.Version();
  mesh.RecomputeNormals();
  EXPECT_GT(mesh.Version(), before);
  EXPECT_NEAR(std::abs(mesh.Normals()[0].y), 1.f, 1e-5f);
  // Three vertices allow indices 0 to 2. SetIndices takes the 7 as given, and IsConsistent is what
  // reports it.
  const std::uint32_t bad[] = {0, 1, 7};
  mesh.SetIndices(bad);
  EXPECT_FALSE(mesh.IsConsistent()) << "an index past the vertices is refused";
  mesh.Clear();
  EXPECT_EQ(mesh.VertexCount(), 0u);
  EXPECT_TRUE(mesh.IsConsistent());
}

}  // namespace
