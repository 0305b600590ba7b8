// A walker pushed along one direction: straight into a tree-sized obstacle he goes round it and on;
// against the edge of the ground or a channel he stops where he is.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"

namespace eng::test {
namespace {

// Two square grounds (20 x 20, top at y = 0) side by side with a channel of two units between
// them (x 10..12), no bridge. On the west one, a tree: a cylinder of radius 1 at the origin.
struct Ground {
  World world;
  NavSystem* nav = nullptr;

  Ground() {
    Object& level = world.CreateObject("Planet");
    Square(level, "West", 0);
    Square(level, "East", 22);
    Object& tree = world.CreateObject("Tree", &level);
    auto& trunk = tree.AddComponent<NavObstacle>();
    trunk.m_Cylinder = true;
    trunk.m_Radius = 1;
    trunk.m_Height = 2;
    trunk.m_Center = {0, 1, 0};
    level.AddComponent<NavMesh>();
    nav = &NavSystem::Of(world);
  }
  ~Ground() { world.Shutdown(); }

  void Square(Object& level, const char* name, float x) {
    Object& o = world.CreateObject(name, &level);
    o.GetTransform().SetPosition({x, -0.5f, 0});
    o.AddComponent<NavSurface>().m_Size = {20, 1, 20};
  }

  // Pushes at 5 units per second for `seconds` in physics steps; where the walker ends.
  glm::vec3 Push(glm::vec3 from, glm::vec3 direction, float seconds) {
    glm::vec3 at = *nav->FindNearestPoint(from, 1);
    const glm::vec3 step = glm::normalize(direction) * 5.f * Time::kFixedDelta;
    for (float t = 0; t < seconds; t += Time::kFixedDelta)
      if (auto next = nav->WalkStep(at, step, 2)) at = *next;
    return at;
  }
};

TEST(NavWalkStep, PushingStraightIntoATreeGoesRoundItAndOn) {
  Ground g;
  // Dead centre, and a little to either side of it.
  for (float z : {0.f, 0.2f, -0.2f}) {
    const glm::vec3 end = g.Push({-5, 0, z}, {1, 0, 0}, 3);
    EXPECT_GT(end.x, 3) << "stuck behind the tree, starting at z=" << z << ": x=" << end.x << " z=" << end.z;
    EXPECT_LT(std::abs(end.z), 2.5f) << "went far out of the way: z=" << end.z;
  }
}

TEST(NavWalkStep, PushingAtAnAngleSlidesAlong) {
  Ground g;
  const glm::vec3 end = g.Push({-3, 0, -1}, {1, 0, 0.3f}, 2);
  EXPECT_GT(end.x, 2) << "x=" << end.x << " z=" << end.z;
}

TEST(NavWalkStep, TheEdgeOfTheGroundAndAChannelStillStopHim) {
  Ground g;
  const glm::vec3 atEdge = g.Push({5, 0, 3}, {1, 0, 0}, 3);  // the channel: the far shore is 2 units away
  EXPECT_LT(atEdge.x, 10.01f);
  EXPECT_NEAR(atEdge.z, 3, 0.05f) << "he ran along the shore";
  const glm::vec3 atSouth = g.Push({3, 0, -5}, {0, 0, -1}, 3);  // the outer edge
  EXPECT_GT(atSouth.z, -10.01f);
  EXPECT_NEAR(atSouth.x, 3, 0.05f);
  EXPECT_TRUE(g.nav->FindNearestPoint(atEdge, 0.01f)) << "the walker left the mesh";
}

TEST(NavWalkStep, WithoutAMeshThereIsNowhereToGo) {
  World world;
  EXPECT_FALSE(NavSystem::Of(world).WalkStep({0, 0, 0}, {0.1f, 0, 0}, 2));
  world.Shutdown();
}

}  // namespace
}  // namespace eng::test
