/*
 * Builds small levels in code, bakes a navigation mesh over them and checks nearest points, path
 * statuses and the switching of blockers. Outside a creation batch, adding the NavMesh component
 * bakes on the spot, so surfaces and obstacles have to exist by then; inside a batch it may come
 * first. Queries go through the world's NavSystem, which answers from the current mesh. A blocker
 * switched after the bake changes the answers from the next world frame, so the tests switch, run
 * a frame and then ask.
 */
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavBlocker.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"

namespace eng::test {
namespace {

// Two round islands (radius 8, top at y = 0) at x = -12 and x = 12, joined by a bridge deck two
// units wide from x = -5 to 5. A rock (2 x 6) stands on the west island at x = -12; the bridge
// carries a blocker over its middle (x -3..3), off unless a test turns it on.
struct Level {
  World world;
  Object* level;
  Object* rock;
  Object* bridge;
  NavBlocker* blocker;
  // Stays null until Bake runs. Nearest and Path use it unchecked, so a level built with withMesh
  // false needs a call to Bake first.
  NavSystem* nav = nullptr;

  explicit Level(bool blockerOn = false, bool withMesh = true) {
    level = &world.CreateObject("Planet");
    Island("West", -12);
    Island("East", 12);
    bridge = &world.CreateObject("Bridge", level);
    auto& deck = bridge->AddComponent<NavSurface>();
    // Half the deck's height below zero puts its top at y = 0, flush with the islands. Its ends at
    // x = -5 and 5 overlap the island edges at -4 and 4, so the walkable areas join.
    deck.m_Center = {0, -0.1f, 0};
    deck.m_Size = {10, 0.2f, 2};
    Object& blockerObject = world.CreateObject("Blocker", bridge);
    blocker = &blockerObject.AddComponent<NavBlocker>();
    blocker->m_Size = {6, 2, 4};
    blocker->SetEnabled(blockerOn);
    rock = &world.CreateObject("Rock", level);
    rock->GetTransform().SetPosition({-12, 1, 0});
    rock->AddComponent<NavObstacle>().m_Size = {2, 2, 6};
    // The bake comes last because it reads the surfaces and the rock, and because a blocker
    // enabled above must already count in the first query.
    if (withMesh) Bake();
  }
  ~Level() { world.Shutdown(); }

  void Island(const char* name, float x) {
    Object& o = world.CreateObject(name, level);
    o.GetTransform().SetPosition({x, -0.5f, 0});
    auto& ground = o.AddComponent<NavSurface>();
    ground.m_Cylinder = true;
    ground.m_Radius = 8;
    ground.m_Height = 1;
  }
  void Bake() {
    level->AddComponent<NavMesh>();
    nav = &NavSystem::Of(world);
  }
  std::optional<glm::vec3> Nearest(glm::vec3 p, float d) { return nav->FindNearestPoint(p, d); }
  // The path is returned even when the calculation fails; pass computed to learn which it was.
  NavPath Path(glm::vec3 from, glm::vec3 to, bool* computed = nullptr) {
    NavPath path;
    bool ok = nav->CalculatePath(from, to, path);
    if (computed) *computed = ok;
    return path;
  }
  void Frame() { world.Frame(Time::kFixedDelta); }
};

// The two ends lie beyond the rock's z range of -3 to 3, and the way between them has to use the
// bridge.
const glm::vec3 kWest{-12, 0, 5}, kEast{12, 0, -5}, kOnBridge{0, 0, 0};

// The bounds are the rock's own, -13 to -11 and -3 to 3, drawn in by 0.05, so a point that just
// touches a face is not counted as inside. Height is ignored.
bool InsideRock(const glm::vec3& p) { return p.x > -12.95f && p.x < -11.05f && p.z > -2.95f && p.z < 2.95f; }

// Tests 21 evenly spaced points, both ends included. On a segment 8 units long they are 0.4 apart,
// fine enough for a rock 2 units wide, though a clipped corner can slip between two of them.
bool CrossesRock(const glm::vec3& a, const glm::vec3& b) {
  for (int i = 0; i <= 20; ++i)
    if (InsideRock(a + (b - a) * (static_cast<float>(i) / 20))) return true;
  return false;
}

TEST(NavMesh, BakesTwoIslandsAndABridge) {
  Level l;
  ASSERT_NE(l.nav->Current(), nullptr);
  EXPECT_FALSE(l.nav->Current()->IsEmpty());
  auto triangles = l.nav->Current()->DebugTriangles();
  ASSERT_FALSE(triangles.empty());
  for (const glm::vec3& v : triangles) {
    EXPECT_NEAR(v.y, 0, 0.3f);
    // The islands end at x = -20 and 20; the rest is slack for rounding.
    EXPECT_LE(std::abs(v.x), 20.1f);
    EXPECT_FALSE(InsideRock(v));
  }
}

TEST(NavMesh, NearestPointWithinADistance) {
  Level l;
  struct Case {
    const char* name;
    glm::vec3 from;
    float distance;
    std::optional<glm::vec3> expected;  // compared in x and z
    // Used by the cases that give no fifth value. The island's rim gets 0.5, since the cells and
    // the walker's radius both shift it.
    float tolerance = 0.25f;
  } cases[] = {
      {"on the island", {-12, 0, 5}, 2, glm::vec3(-12, 0, 5)},
      {"above the island", {-12, 1.5f, 5}, 2, glm::vec3(-12, 0, 5)},
      // The edge lies inside the island by the walker's radius, give or take a voxel.
      {"beside the island, within reach", {-12, 0, 8.5f}, 2, glm::vec3(-12, 0, 7.5f), 0.5f},
      {"beside the island, out of reach", {-12, 0, 8.5f}, 0.5f, std::nullopt},
      {"far from every island", {-12, 0, 20}, 10, std::nullopt},
      {"on the bridge", kOnBridge, 2, kOnBridge},
      {"in the gap beside the bridge", {0, 0, 2}, 2, glm::vec3(0, 0, 0.7f)},
      {"inside the rock, short reach", {-12, 0, 0}, 0.5f, std::nullopt},
      {"inside the rock, longer reach", {-12, 0, 0}, 2, glm::vec3(-13, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto found = l.Nearest(c.from, c.distance);
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (!found) continue;
    // The reach is measured in three dimensions: the case above the island spends 1.5 of its 2
    // units on height alone.
    EXPECT_LE(glm::distance(*found, c.from), c.distance);
    EXPECT_NEAR(found->y, 0, 0.25f);
    // The rock can be left on either side; compare the distance from its middle.
    if (InsideRock(c.from)) {
      EXPECT_NEAR(std::abs(found->x + 12), 1, 0.25f);
    } else {
      EXPECT_NEAR(found->x, c.expected->x, c.tolerance);
      EXPECT_NEAR(found->z, c.expected->z, c.tolerance);
    }
  }
}

TEST(NavMesh, PathStatuses) {
  struct Case {
    const char* name;
    bool blockerOn;
    glm::vec3 from, to;
    bool computed;
    NavPathStatus status;
  } cases[] = {
      {"around the rock", false, {-16, 0, 0}, {-8, 0, 0}, true, NavPathStatus::Complete},
      {"across the bridge", false, kWest, kEast, true, NavPathStatus::Complete},
      {"the bridge blocked", true, kWest, kEast, true, NavPathStatus::Partial},
      {"from off the mesh", false, {-12, 0, 30}, kEast, false, NavPathStatus::Invalid},
      {"to off the mesh", false, kWest, {0, 0, 6}, false, NavPathStatus::Invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh level for each case, since the blocker's state is chosen at construction and holds
    // from the first query without a frame in between.
    Level l(c.blockerOn);
    bool computed = false;
    NavPath path = l.Path(c.from, c.to, &computed);
    EXPECT_EQ(computed, c.computed);
    EXPECT_EQ(path.status, c.status);
    if (!computed) {
      EXPECT_TRUE(path.corners.empty());
      continue;
    }
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_LT(glm::distance(path.corners.front(), c.from), 0.3f);
    for (std::size_t i = 1; i < path.corners.size(); ++i)
      EXPECT_FALSE(CrossesRock(path.corners[i - 1], path.corners[i])) << "segment " << i;
    if (c.status == NavPathStatus::Complete) {
      EXPECT_LT(glm::distance(path.corners.back(), c.to), 0.3f);
    } else {
      EXPECT_LT(path.corners.back().x, -2.5f);  // stops before the blocker
    }
  }
  Level l;
  // The straight line along z = 0 runs through the rock, so the path needs at least one corner
  // between its two ends.
  EXPECT_GE(l.Path({-16, 0, 0}, {-8, 0, 0}).corners.size(), 3u);  // the rock is walked around
}

// Records what the queries say during a frame hook, when a test switches the blocker there.
class MidFrame : public Component {
 public:
  std::function<void()> onTick;

 protected:
  void OnTick() override {
    if (onTick) onTick();
    // Cleared so that the hook runs once and later frames do not switch the blocker again. This
    // waits until the call has returned, because assigning null destroys the function object.
    onTick = nullptr;
  }
};

TEST(NavBlocker, SwitchingTakesEffectFromTheNextFrameForPathsAndNearestPoints) {
  Level l;
  auto pathStatus = [&] { return l.Path(kWest, kEast).status; };
  auto bridgeWalkable = [&] { return l.Nearest(kOnBridge, 2).has_value(); };
  ASSERT_EQ(pathStatus(), NavPathStatus::Complete);
  ASSERT_TRUE(bridgeWalkable());

  // Switched on inside a frame: the rest of that frame still walks over the bridge.
  auto& probe = l.level->AddComponent<MidFrame>();
  // Starts empty, so a hook that never ran fails the comparison below instead of passing by a
  // default value.
  std::optional<NavPathStatus> sameFrame;
  probe.onTick = [&] {
    l.blocker->SetEnabled(true);
    sameFrame = pathStatus();
  };
  l.Frame();
  EXPECT_EQ(sameFrame, NavPathStatus::Complete);
  EXPECT_EQ(pathStatus(), NavPathStatus::Partial);
  EXPECT_FALSE(bridgeWalkable());
  EXPECT_TRUE(l.blocker->IsApplied());

  // Switched off between frames: effective after the next frame.
  l.blocker->SetEnabled(false);
  // Asked before the next frame, the mesh still answers as blocked.
  EXPECT_FALSE(bridgeWalkable());
  l.Frame();
  EXPECT_EQ(pathStatus(), NavPathStatus::Complete);
  EXPECT_TRUE(bridgeWalkable());
}

TEST(NavBlocker, WhatEndsBlocking) {
  struct Case {
    const char* name;
    std::function<void(Level&)> unblock;
  } cases[] = {
      {"disabled", [](Level& l) { l.blocker->SetEnabled(false); }},
      {"object deactivated", [](Level& l) { l.blocker->GetObject().SetActive(false); }},
      {"object destroyed", [](Level& l) { l.world.Destroy(l.blocker->GetObject()); }},
      {"moved off the bridge", [](Level& l) { l.blocker->GetTransform().SetPosition({0, 0, 30}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Level l(true);
    ASSERT_FALSE(l.Nearest(kOnBridge, 2).has_value()) << "a blocker enabled at load blocks the first query";
    c.unblock(l);
    // Each way of unblocking, destruction included, is picked up by this one frame.
    l.Frame();
    EXPECT_TRUE(l.Nearest(kOnBridge, 2).has_value());
    EXPECT_EQ(l.Path(kWest, kEast).status, NavPathStatus::Complete);
  }
}

// Disables a blocker from its creation hook, as a bridge restored as built does.
class OpenOnCreate : public Component {
 public:
  NavBlocker* blocker = nullptr;

 protected:
  // The pointer is set only after AddComponent has returned, so this component must be added
  // inside a creation batch, which holds the hook back until the batch closes. Run at once, the
  // hook would find null.
  void OnCreate() override { blocker->SetEnabled(false); }
};

TEST(NavMesh, ALevelBuiltInOneBatchBakesItsChildrenAndHonoursItsBlockersFromTheFirstQuery) {
  World world;
  NavBlocker* kept;
  {
    World::CreationBatch batch(world);  // the way a level template is built
    Object& level = world.CreateObject("Planet");
    level.AddComponent<NavMesh>();  // on the root: its creation hook runs before the children's
    for (float x : {-12.f, 12.f}) {
      Object& island = world.CreateObject("Island", &level);
      island.GetTransform().SetPosition({x, -0.5f, 0});
      auto& ground = island.AddComponent<NavSurface>();
      ground.m_Cylinder = true;
      ground.m_Radius = 8;
      ground.m_Height = 1;
    }
    // The decks cover z -4 to -2 and 2 to 4. Their blockers, 3 deep, cover -4.5 to -1.5 and 1.5 to
    // 4.5, so neither reaches the other's bridge.
    for (float z : {-3.f, 3.f}) {
      Object& bridge = world.CreateObject(z < 0 ? "OldBridge" : "NewBridge", &level);
      bridge.GetTransform().SetPosition({0, -0.1f, z});
      bridge.AddComponent<NavSurface>().m_Size = {10, 0.2f, 2};
      auto& blocker = world.CreateObject("Blocker", &bridge).AddComponent<NavBlocker>();
      blocker.m_Size = {6, 2, 3};
      if (z < 0) bridge.AddComponent<OpenOnCreate>().blocker = &blocker;
      else kept = &blocker;
    }
  }
  NavSystem& nav = NavSystem::Of(world);
  EXPECT_FALSE(nav.FindNearestPoint({0, 0, 3}, 1).has_value()) << "the unbuilt bridge blocks at once";
  world.Frame(Time::kFixedDelta);
  EXPECT_TRUE(nav.FindNearestPoint({0, 0, -3}, 1).has_value()) << "the built bridge is open from the next frame";
  // A reach of 1 from z = 3 ends well short of the open bridge, so the two queries cannot find
  // each other's deck.
  EXPECT_FALSE(nav.FindNearestPoint({0, 0, 3}, 1).has_value());
  EXPECT_TRUE(kept->IsApplied());
  NavPath path;
  EXPECT_TRUE(nav.CalculatePath({-12, 0, 0}, {12, 0, 0}, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  world.Shutdown();
}

TEST(NavBlocker, ABlockerCreatedLaterBlocksFromTheNextFrame) {
  Level l;
  Object& barrage = l.world.CreateObject("Barrage", l.level);
  barrage.GetTransform().SetPosition({0, 0, 0});
  auto& b = barrage.AddComponent<NavBlocker>();
  // The disc covers x and z from -2 to 2, the full width of the deck, and the reach of 1.5 used
  // below ends inside it.
  b.m_Cylinder = true;
  b.m_Radius = 2;
  b.m_Height = 2;
  b.m_Center = {0, 0, 0};
  l.Frame();
  EXPECT_FALSE(l.Nearest(kOnBridge, 1.5f).has_value());
  auto views = l.nav->DebugBlockers();
  // The level's own blocker is disabled but still listed, so the count is two. It is a box, which
  // makes the cylinder in the next check the new one.
  ASSERT_EQ(views.size(), 2u);
  EXPECT_TRUE(std::any_of(views.begin(), views.end(), [](auto& v) { return v.blocking && v.footprint.cylinder; }));
}

TEST(NavBlocker, ABlockerUnderAnInactiveObjectBlocksOnlyOnceActivated) {
  World world;
  Object& level = world.CreateObject("Planet");
  Object& ground = world.CreateObject("Ground", &level);
  ground.GetTransform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<NavSurface>().m_Size = {20, 1, 20};
  Object& hidden = world.CreateObject("Hidden", &level);
  hidden.SetActive(false);
  Object& other = world.CreateObject("Other", &level);
  other.SetActive(false);
  // Both blockers cover the same 4 x 4 square around the origin, so the first query finds ground
  // only if neither of them blocks yet.
  for (Object* o : {&hidden, &other}) world.CreateObject("Blocker", o).AddComponent<NavBlocker>().m_Size = {4, 2, 4};
  level.AddComponent<NavMesh>();
  NavSystem& nav = NavSystem::Of(world);
  EXPECT_TRUE(nav.FindNearestPoint({0, 0, 0}, 1).has_value());
  world.Destroy(other);  // never created, so it never hears its teardown
  hidden.SetActive(true);
  world.Frame(Time::kFixedDelta);
  EXPECT_FALSE(nav.FindNearestPoint({0, 0, 0}, 1).has_value());
  world.Shutdown();
}

TEST(NavMesh, TurnedFootprintsCutWhereTheyStand) {
  // A long wall (1 x 2 x 12) turned 45 degrees about y: along x = z, never along x = -z.
  for (bool blocker : {false, true}) {
    SCOPED_TRACE(blocker ? "blocker" : "static obstacle");
    World world;
    Object& level = world.CreateObject("Planet");
    Object& ground = world.CreateObject("Ground", &level);
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<NavSurface>().m_Size = {30, 1, 30};
    Object& wall = world.CreateObject("Wall", &level);
    wall.GetTransform().SetLocalEulerAngles({0, 45, 0});
    // The two branches have different types. Casting one to the shared base lets the other convert
    // to it, so the expression yields a single NavShape reference.
    NavShape& shape = blocker ? static_cast<NavShape&>(wall.AddComponent<NavBlocker>()) : wall.AddComponent<NavObstacle>();
    shape.m_Size = {1, 2, 12};
    level.AddComponent<NavMesh>();
    NavSystem& nav = NavSystem::Of(world);
    // (3, 0, 3) lies on the wall's long axis, about 4.2 from its middle and so within the half
    // length of 6. The wall is 0.5 thick to either side, more than the reach of 0.3.
    EXPECT_FALSE(nav.FindNearestPoint({3, 0, 3}, 0.3f).has_value());
    EXPECT_FALSE(nav.FindNearestPoint({-3, 0, -3}, 0.3f).has_value());
    EXPECT_TRUE(nav.FindNearestPoint({3, 0, -3}, 0.3f).has_value());
    EXPECT_TRUE(nav.FindNearestPoint({-3, 0, 3}, 0.3f).has_value());
    world.Shutdown();
  }
}

TEST(NavBlocker, ABlockerWithoutAShapeWarnsNamingItsObject) {
  Level l;
  // Opened after the level is built, so only messages from the new blocker onwards are counted.
  LogCapture capture;
  l.world.CreateObject("Shapeless", l.bridge).AddComponent<NavBlocker>();
  l.Frame();
  // The second frame shows that the warning is given once and not repeated with each frame.
  l.Frame();
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(capture.Contains("Planet/Bridge/Shapeless", LogLevel::Warning));
  EXPECT_EQ(l.Path(kWest, kEast).status, NavPathStatus::Complete);
}

TEST(NavMesh, GeometryThatBakesToNothingIsAnErrorNamingTheLevelAndQueriesFindNoPoint) {
  struct Case {
    const char* name;
    std::function<void(World&, Object&)> build;
  } cases[] = {
      {"no surface at all", [](World&, Object&) {}},
      {"a surface too narrow for the walker",
       [](World& w, Object& level) { w.CreateObject("Plank", &level).AddComponent<NavSurface>().m_Size = {10, 0.2f, 0.3f}; }},
      {"a wall too steep to walk on",
       [](World& w, Object& level) { w.CreateObject("Wall", &level).AddComponent<NavSurface>().m_Size = {0.1f, 10, 10}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    // Must be open before the NavMesh is added, as the error is logged during that call.
    LogCapture capture;
    Object& level = world.CreateObject("Level_7");
    c.build(world, level);
    auto& mesh = level.AddComponent<NavMesh>();
    EXPECT_TRUE(mesh.IsEmpty());
    EXPECT_TRUE(capture.Contains("Level_7", LogLevel::Error));
    NavSystem& nav = NavSystem::Of(world);
    EXPECT_FALSE(nav.FindNearestPoint({0, 0, 0}, 100).has_value());
    NavPath path;
    EXPECT_FALSE(nav.CalculatePath({0, 0, 0}, {1, 0, 0}, path));
    EXPECT_EQ(path.status, NavPathStatus::Invalid);
    world.Frame(Time::kFixedDelta);  // blocker sync on an empty mesh
    world.Shutdown();
  }
}

TEST(NavSystem, WithoutALevelMeshQueriesFindNoPoint) {
  World world;
  NavSystem& nav = NavSystem::Of(world);
  EXPECT_FALSE(nav.FindNearestPoint({0, 0, 0}, 100).has_value());
  NavPath path;
  // A leftover corner, to show that a failed calculation empties the path it is given.
  path.corners.push_back({1, 2, 3});
  EXPECT_FALSE(nav.CalculatePath({0, 0, 0}, {1, 0, 0}, path));
  EXPECT_TRUE(path.corners.empty());
  {
    Level l;  // a level that goes away takes its mesh with it
    l.world.Destroy(*l.level);
    // No frame runs in between: the mesh is gone as soon as its level is destroyed, while the
    // NavSystem lives on with the world and can still be asked.
    EXPECT_EQ(l.nav->Current(), nullptr);
    EXPECT_FALSE(l.Nearest(kWest, 2).has_value());
  }
}

}  // namespace
}  // namespace eng::test
