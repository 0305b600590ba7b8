// The outline of the union of the bubble circles: arcs, walls, their reuse, and the discs.
#include <glm/geometric.hpp>

#include "engine/core/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tests/game/world/bubbles/CircleTestSupport.h"

namespace game {
namespace {

using testing_support::CircleTest;
using Place = CircleTest::Place;

// What one arc of the expected outline is: the circle (by its index in the added list) and, when
// the case fixes them, its end angles.
struct ArcWanted {
  int circle;
  float from = -1, to = -1;
};

class CircleOutline : public CircleTest {
 protected:
  int IndexOf(const std::vector<Circle*>& circles, const Circle* c) const {
    for (std::size_t i = 0; i < circles.size(); ++i)
      if (circles[i] == c) return int(i);
    return -1;
  }
  std::size_t ObjectCount() const { return world.FindAll<eng::MeshRenderer>(true).size(); }
};

TEST_F(CircleOutline, UnionOutlineOfTypicalLayouts) {
  struct Case {
    const char* name;
    std::vector<Place> circles;
    std::vector<std::vector<ArcWanted>> groups;  // in outline order
  };
  const std::vector<Case> cases = {
      {"a lone circle keeps a 0.1 degree gap", {{0, 0, 5}}, {{{0, 0, 359.9f}}}},
      {"a circle strictly inside another adds no arc", {{0, 0, 8}, {1, 1, 3}}, {{{0, 0, 359.9f}}}},
      // Crossing at (3, -4) and (3, 4): the outline leaves the first circle at the top point
      // (angle 306.87 on it) and comes back at the bottom one (53.13).
      {"two crossing circles give one arc on each", {{0, 0, 5}, {6, 0, 5}}, {{{1, 233.13f, 126.87f}, {0, 53.13f, 306.87f}}}},
      // The third circle lies in the lens of the first two: their crossings with it fall inside the
      // other circle and are dropped, and it gets no arc.
      {"a circle whose border is covered gets no arc", {{-4, 0, 5}, {4, 0, 5}, {0, 0, 2.5f}}, {{{1}, {0}}}},
      // The third circle covers the top crossing of the first two and peeks out of their union.
      {"a crossing inside a third circle is dropped", {{-4, 0, 5}, {4, 0, 5}, {0, 0.5f, 2.6f}}, {{{2}, {1}, {0}}}},
      {"identical circles are both standalone", {{2, 2, 4}, {2, 2, 4}}, {{{0, 0, 359.9f}}, {{1, 0, 359.9f}}}},
      {"separate circles each stand alone", {{0, 0, 2}, {10, 0, 2}}, {{{0, 0, 359.9f}}, {{1, 0, 359.9f}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager->Clear();
    std::vector<Circle*> circles = AddCircles(c.circles);
    manager->RefreshCycle();
    const auto& groups = manager->GetArcGroups();
    ASSERT_EQ(groups.size(), c.groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
      ASSERT_EQ(groups[g].m_Arcs.size(), c.groups[g].size()) << "group " << g;
      // A closed chain may start anywhere: align on the expected first arc's circle.
      std::size_t shift = 0;
      while (shift < groups[g].m_Arcs.size() && IndexOf(circles, groups[g].m_Arcs[shift].m_Circle) != c.groups[g][0].circle) ++shift;
      ASSERT_LT(shift, groups[g].m_Arcs.size());
      for (std::size_t k = 0; k < c.groups[g].size(); ++k) {
        const CircleManager::Arc& arc = groups[g].m_Arcs[(k + shift) % groups[g].m_Arcs.size()];
        const ArcWanted& want = c.groups[g][k];
        EXPECT_EQ(IndexOf(circles, arc.m_Circle), want.circle) << "arc " << k;
        if (want.from >= 0) {
          EXPECT_NEAR(arc.m_FromAngle, want.from, 0.02f) << "arc " << k;
        }
        if (want.to >= 0) {
          EXPECT_NEAR(arc.m_ToAngle, want.to, 0.02f) << "arc " << k;
        }
        EXPECT_EQ(arc.m_Radius, arc.m_Circle->m_Radius);
      }
      // Consecutive arcs of a chain meet: each ends where the next begins.
      for (std::size_t k = 0; groups[g].m_Arcs.size() > 1 && k < groups[g].m_Arcs.size(); ++k) {
        const auto& a = groups[g].m_Arcs[k];
        const auto& b = groups[g].m_Arcs[(k + 1) % groups[g].m_Arcs.size()];
        EXPECT_LT(glm::distance(PointAt(a.m_Center, a.m_Radius, a.m_ToAngle), PointAt(b.m_Center, b.m_Radius, b.m_FromAngle)), 1e-3f);
      }
    }
    // One wall per arc; every circle has its discs, covered ones included.
    std::size_t arcs = 0;
    for (const auto& g : groups) arcs += g.m_Arcs.size();
    EXPECT_EQ(manager->GetShownArcs().size(), arcs);
    for (Circle* circle : circles) EXPECT_NE(manager->GetBubbleObject(*circle), nullptr);
  }
}

TEST_F(CircleOutline, WallFollowsItsArcWithAGapForALoneCircle) {
  Circle& c = AddCircle({3, -2, 5});
  manager->RefreshCycle();
  ASSERT_EQ(manager->GetShownArcs().size(), 1u);
  const CircleManager::Arc& arc = manager->GetShownArcs()[0];
  EXPECT_EQ(arc.m_CircleObject.m_Go->Name(), "Border");
  const eng::Mesh& mesh = *arc.m_CircleObject.m_Mesh;
  // floor(5 * 2pi * 359.9 / 360 / 1) = 31 segments: 32 points, a foot and a top vertex each.
  ASSERT_EQ(mesh.VertexCount(), 64u);
  EXPECT_EQ(mesh.Indices().size(), 31u * 12);
  const auto& v = mesh.Positions();
  EXPECT_NEAR(glm::distance(v[0], glm::vec3(8, -0.5f, -2)), 0, 1e-4f) << "the wall starts at angle 0, under the ground";
  EXPECT_NEAR(v[32].y, 1, 1e-5f) << "the top is m_BorderHeight over the ground";
  EXPECT_NEAR(glm::distance(v[31], PointAt(c.m_Position, 5, 359.9f) - glm::vec3(0, 0.5f, 0)), 0, 1e-4f) << "it ends at 359.9 degrees";
  EXPECT_GT(glm::distance(v[0], v[31]), 0.005f) << "the gap stays open";
  EXPECT_EQ(mesh.UVs()[33], glm::vec2(v[1].x, v[1].z)) << "texture coordinates are the ground position";
  // Each quad is drawn from both sides.
  const std::vector<std::uint32_t> first(mesh.Indices().begin(), mesh.Indices().begin() + 12);
  EXPECT_EQ(first, (std::vector<std::uint32_t>{0, 32, 33, 0, 33, 32, 0, 1, 33, 0, 33, 1}));
}

TEST_F(CircleOutline, ArcShorterThanOneSegmentHasAWallOfOneQuad) {
  // The third circle peeks out of the first two by about 0.1 over 0.15 of arc.
  std::vector<Circle*> circles = AddCircles({{-4, 0, 5}, {4, 0, 5}, {0, 0.5f, 2.6f}});
  manager->RefreshCycle();
  const CircleManager::Arc* shortArc = nullptr;
  for (const auto& arc : manager->GetShownArcs())
    if (arc.m_Circle == circles[2]) shortArc = &arc;
  ASSERT_NE(shortArc, nullptr);
  EXPECT_EQ(CircleManager::GetArcPoints(*shortArc).size(), 2u);
  EXPECT_EQ(shortArc->m_CircleObject.m_Mesh->VertexCount(), 4u);
  EXPECT_EQ(shortArc->m_CircleObject.m_Mesh->Indices().size(), 12u);
}

TEST_F(CircleOutline, ArcPointsFollowTheSegmentLengthOfTheRadius) {
  struct Case {
    float radius, from, to;
    std::size_t points;
  };
  const std::vector<Case> cases = {
      {5, 0, 90, 8},       // 7.85 long, segments of 1
      {8, 0, 180, 13},     // 25.1 long, segments of 2
      {20, 270, 90, 13},   // across 0: 62.8 long, segments of 5
      {3, 45, 45, 19},     // equal angles: the full turn
      {5, 10, 15, 2},      // shorter than a segment: its two ends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "r " << c.radius << " from " << c.from << " to " << c.to);
    CircleManager::Arc arc;
    arc.m_Center = {1, 0, 2};
    arc.m_Radius = c.radius;
    arc.m_FromAngle = c.from;
    arc.m_ToAngle = c.to;
    const auto points = CircleManager::GetArcPoints(arc);
    ASSERT_EQ(points.size(), c.points);
    EXPECT_LT(glm::distance(points.front(), PointAt(arc.m_Center, c.radius, c.from)), 1e-4f);
    EXPECT_LT(glm::distance(points.back(), PointAt(arc.m_Center, c.radius, c.to)), 1e-5f) << "the last point is at the end";
  }
}

TEST_F(CircleOutline, UnchangedRefreshKeepsEveryWallAndCreatesNothing) {
  std::vector<Circle*> circles = AddCircles({{0, 0, 5}, {6, 0, 5}, {20, 0, 3}});
  manager->RefreshCycle();
  const std::size_t objects = ObjectCount();
  std::vector<const eng::Object*> walls;
  for (const auto& arc : manager->GetShownArcs()) walls.push_back(arc.m_CircleObject.m_Go.Get());
  const std::uint64_t version = manager->GetShownArcs()[0].m_CircleObject.m_Mesh->Version();

  for (Circle* c : circles) c->Refresh(c->m_Radius);
  manager->RefreshCycle();
  std::vector<const eng::Object*> again;
  for (const auto& arc : manager->GetShownArcs()) again.push_back(arc.m_CircleObject.m_Go.Get());
  EXPECT_EQ(again, walls);
  EXPECT_EQ(ObjectCount(), objects);
  EXPECT_EQ(manager->GetShownArcs()[0].m_CircleObject.m_Mesh->Version(), version) << "a kept wall is not rebuilt";
  EXPECT_EQ(manager->GetPoolSize(), 0u);

  // The far circle moves on its own: only its wall changes; the old wall goes to the pool.
  circles[2]->GetTransform().SetPosition({25, 0, 0});
  circles[2]->Refresh(3);
  manager->RefreshCycle();
  EXPECT_EQ(manager->GetShownArcs().size(), 3u);
  EXPECT_EQ(manager->GetShownArcs()[0].m_CircleObject.m_Go.Get(), walls[0]);
  EXPECT_EQ(manager->GetShownArcs()[1].m_CircleObject.m_Go.Get(), walls[1]);
  ASSERT_EQ(manager->GetPoolSize(), 1u);
  EXPECT_FALSE(walls[2]->ActiveSelf()) << "a pooled wall is switched off";
  EXPECT_EQ(walls[2]->GetComponent<eng::MeshRenderer>()->GetMesh()->VertexCount(), 0u) << "and its mesh emptied";
  const std::size_t withPool = ObjectCount();

  // Switched off and on again: the walls come and go through the pool, nothing new is made.
  circles[2]->SetActive(false);
  manager->RefreshCycle();
  EXPECT_EQ(manager->GetShownArcs().size(), 2u);
  EXPECT_EQ(manager->GetPoolSize(), 2u);
  circles[2]->SetActive(true);
  manager->RefreshCycle();
  EXPECT_EQ(manager->GetShownArcs().size(), 3u);
  EXPECT_EQ(manager->GetPoolSize(), 1u);
  EXPECT_TRUE(manager->GetShownArcs()[2].m_CircleObject.m_Go->ActiveSelf());
  EXPECT_EQ(ObjectCount(), withPool);
}

TEST_F(CircleOutline, NothingIsRecomputedWithoutAChange) {
  AddCircles({{0, 0, 5}});
  manager->RefreshCycle();
  const std::uint64_t version = manager->GetShownArcs()[0].m_CircleObject.m_Mesh->Version();
  Frames(3);
  EXPECT_FALSE(manager->IsDirty());
  EXPECT_EQ(manager->GetShownArcs()[0].m_CircleObject.m_Mesh->Version(), version);
}

TEST_F(CircleOutline, DiscsCarryTheCircleToTheMaskShader) {
  Circle& spot = AddCircle({4, 2, 5});
  Circle& player = AddCircle({0, 0, 2}, false, true);
  Frame();
  eng::Object* bubble = manager->GetBubbleObject(spot);
  eng::Object* fog = manager->GetFogBubbleObject(spot);
  ASSERT_NE(bubble, nullptr);
  ASSERT_NE(fog, nullptr);
  EXPECT_EQ(bubble->Name(), "Circle_0");
  ASSERT_NE(manager->GetBubbleObject(player), nullptr);
  EXPECT_EQ(manager->GetBubbleObject(player)->Name(), "Circle_1") << "the player's circle comes last";
  EXPECT_EQ(bubble->Layer(), eng::Layers::ByName("Circle"));
  EXPECT_EQ(fog->Layer(), eng::Layers::ByName("Circle"));
  EXPECT_EQ(fog->Parent(), bubble);
  EXPECT_EQ(bubble->GetTransform().Position(), glm::vec3(4, -1, 2));
  EXPECT_EQ(fog->GetTransform().LocalPosition(), glm::vec3(0, -1, 0));

  auto* r = bubble->GetComponent<eng::MeshRenderer>();
  auto* fr = fog->GetComponent<eng::MeshRenderer>();
  EXPECT_FALSE(r->m_CastShadows || r->m_ReceiveShadows);
  EXPECT_EQ(r->GetMesh(), fr->GetMesh()) << "the fog disc shares the bubble disc's mesh";
  // floor(5 * 2pi / 1) = 31 rim vertices around the centre, at radius 5 + 0.2.
  EXPECT_EQ(r->GetMesh()->VertexCount(), 32u);
  EXPECT_EQ(r->GetMesh()->TriangleCount(), 31u);
  EXPECT_NEAR(glm::length(r->GetMesh()->Positions()[7]), 5.2f, 1e-4f);
  const eng::Material& m = *r->SharedMaterial();
  const eng::Material& fm = *fr->SharedMaterial();
  EXPECT_NE(&m, &fm);
  EXPECT_EQ(m.GetColor("_FillColor"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(fm.GetColor("_FillColor"), glm::vec4(0, 1, 0, 1));
  EXPECT_FLOAT_EQ(m.GetFloat("_Radius"), 5.1f);
  EXPECT_FLOAT_EQ(m.GetFloat("_Thickness"), 0.2f);
  EXPECT_EQ(m.GetVector("_Center"), glm::vec4(4, 0, 2, 0));
  EXPECT_FLOAT_EQ(fm.GetFloat("_Radius"), 6.6f);
  EXPECT_FLOAT_EQ(fm.GetFloat("_Thickness"), 1);
  EXPECT_NEAR(fog->GetTransform().LocalScale().x, 6.6f / 5.1f, 1e-5f);

  // Only a changed circle's disc is rebuilt; the objects stay.
  const std::uint64_t version = r->GetMesh()->Version();
  const std::uint64_t playerVersion = manager->GetBubbleObject(player)->GetComponent<eng::MeshRenderer>()->GetMesh()->Version();
  player.Refresh(2.5f);
  Frame();
  EXPECT_EQ(r->GetMesh()->Version(), version);
  EXPECT_NE(manager->GetBubbleObject(player)->GetComponent<eng::MeshRenderer>()->GetMesh()->Version(), playerVersion);
  EXPECT_EQ(manager->GetBubbleObject(spot), bubble);

  // A destroyed circle takes its discs with it.
  world.Destroy(spot.GetObject());
  Frame();
  EXPECT_EQ(manager->GetCircles().size(), 0u);
  EXPECT_EQ(world.FindAll<eng::MeshRenderer>(true).size(), 2u + manager->GetShownArcs().size() + manager->GetPoolSize());
}

TEST_F(CircleOutline, ClearRemovesEverythingDrawnButKeepsThePlayer) {
  Circle& player = AddCircle({0, 0, 2}, false, true);
  AddCircles({{0, 0, 5}, {6, 0, 5}, {30, 0, 4}});
  manager->RefreshCycle();
  AddCircle({40, 0, 1});  // dirty, never drawn
  manager->Clear();
  EXPECT_TRUE(manager->GetCircles().empty());
  EXPECT_TRUE(manager->GetArcGroups().empty());
  EXPECT_TRUE(manager->GetShownArcs().empty());
  EXPECT_EQ(manager->GetPoolSize(), 0u);
  EXPECT_EQ(manager->GetBubbleObject(player), nullptr);
  EXPECT_EQ(manager->GetPlayerCircle(), &player);
  Frame();
  // What is left is the player's own outline, drawn again on that frame.
  EXPECT_EQ(world.FindAll<eng::MeshRenderer>(true).size(), manager->GetShownArcs().size() + 2u * (manager->GetBubbleObject(player) != nullptr));
}

TEST_F(CircleOutline, BreathableAreaIgnoresThePlayersOwnCircle) {
  AddCircle({0, 0, 5});
  Circle& off = AddCircle({20, 0, 3}, true);
  off.SetActive(false);
  AddCircle({-20, 0, 50}, false, true);
  struct Case {
    glm::vec3 p;
    float range;
    bool inside;
  };
  const std::vector<Case> cases = {
      {{4.9f, 7, 0}, 0, true},     // height does not count
      {{5, 0, 0}, 0, false},       // on the border: outside
      {{6, 0, 0}, 1.5f, true},     // within the player's bubble radius of it
      {{3, 0, 0}, -2.5f, false},   // not deep enough inside
      {{1, 0, 0}, -2.5f, true},
      {{21, 0, 0}, 0, true},       // inactive and passive circles still hold air
      {{-30, 0, 0}, 0, false},     // the player's own circle does not
  };
  for (const Case& c : cases)
    EXPECT_EQ(manager->IsPositionInside(c.p, c.range), c.inside) << c.p.x << ", " << c.p.y << " range " << c.range;
  const IOxygenArea& area = *manager;
  EXPECT_TRUE(area.IsPositionInside({1, 0, 0}, 0));
  EXPECT_FLOAT_EQ(area.GetFogOffset(), 1.5f);
}

}  // namespace
}  // namespace game
