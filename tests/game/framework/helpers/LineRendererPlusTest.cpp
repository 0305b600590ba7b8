#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/framework/helpers/LineRendererPlus.h"

namespace game {
namespace {

TEST(LineRendererPlusTest, BuildsARibbonAlongThePoints) {
  // An L: 4 along X, then 2 along Z; half width 0.5.
  auto mesh = LineRendererPlus::BuildMesh({{0, 0, 0}, {4, 0, 0}, {4, 0, 2}}, 0.5f);
  ASSERT_EQ(mesh->Name(), "Line");
  ASSERT_EQ(mesh->VertexCount(), 6u);
  EXPECT_EQ(mesh->Indices(), (std::vector<std::uint32_t>{1, 0, 3, 0, 2, 3, 3, 2, 5, 2, 4, 5}));
  const auto& p = mesh->Positions();
  // The first pair straddles the first point across the direction of travel.
  EXPECT_NEAR(std::abs(p[0].z - p[1].z), 1.0f, 1e-5f);
  EXPECT_NEAR(p[0].x, 0, 1e-5f);
  // Texture runs along the ribbon in half widths: 1 (the lead-in), then +8, then +4.
  const auto& uv = mesh->UVs();
  EXPECT_NEAR(uv[0].x, 2, 1e-5f);
  EXPECT_NEAR(uv[2].x, 10, 1e-5f);
  EXPECT_NEAR(uv[4].x, 14, 1e-5f);
  EXPECT_EQ(uv[4].y, 0);
  EXPECT_EQ(uv[5].y, 1);
  EXPECT_TRUE(mesh->IsConsistent());
  for (const auto& n : mesh->Normals()) EXPECT_NEAR(std::abs(n.y), 1, 1e-4f);
}

TEST(LineRendererPlusTest, DegenerateInputGivesAUsableMesh) {
  EXPECT_EQ(LineRendererPlus::BuildMesh({}, 0.5f)->VertexCount(), 0u);
  EXPECT_EQ(LineRendererPlus::BuildMesh({{1, 2, 3}}, 0.5f)->VertexCount(), 0u);

  // Repeated points and a zero thickness: no NaN anywhere, the texture then runs in world units.
  auto mesh = LineRendererPlus::BuildMesh({{0, 0, 0}, {0, 0, 0}, {3, 0, 0}}, 0);
  ASSERT_EQ(mesh->VertexCount(), 6u);
  for (const auto& v : mesh->Positions()) EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
  for (const auto& uv : mesh->UVs()) EXPECT_TRUE(std::isfinite(uv.x));
  EXPECT_NEAR(mesh->UVs()[4].x, 3, 1e-5f);
}

TEST(LineRendererPlusTest, GenerateGivesTheMeshToTheRenderer) {
  eng::World world;
  auto& line = world.CreateObject("Link").AddComponent<LineRendererPlus>();
  line.m_Thickness = 0.2f;
  line.SetPositions({{0, 0, 0}, {1, 0, 0}});
  line.Generate();
  auto* renderer = line.GetObject().GetComponent<eng::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_TRUE(renderer->GetMesh());
  EXPECT_EQ(renderer->GetMesh()->VertexCount(), 4u);
  line.SetPositions({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  line.Generate();
  EXPECT_EQ(line.GetObject().GetComponents<eng::MeshRenderer>().size(), 1u);
  EXPECT_EQ(renderer->GetMesh()->VertexCount(), 6u);
}

}  // namespace
}  // namespace game
