// A level described in data: the designer fields of the navigation and trigger components, read
// by the scene loader, bake and detect as the same level built in code does.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/data/JsonScene.h"
#include "engine/nav/NavBlocker.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/SphereVolume.h"

namespace eng::test {
namespace {

// The islands reach x = -4 and x = 4, so the deck from -5 to 5 overlaps each by one unit and its
// top, -0.1 + 0.1 = 0, is level with theirs. The blocker covers x -3 to 3 and is wider than the
// deck, which leaves no way past it.
constexpr const char* kLevel = R"({"objects": [
  {"name": "Planet", "components": [{"type": "NavMesh", "m_CellSize": 0.25, "m_AgentRadius": 0.25}], "children": [
    {"name": "West", "position": [-12, -0.5, 0],
     "components": [{"type": "NavSurface", "m_Cylinder": true, "m_Radius": 8, "m_Height": 1}]},
    {"name": "East", "position": [12, -0.5, 0],
     "components": [{"type": "NavSurface", "m_Cylinder": true, "m_Radius": 8, "m_Height": 1}]},
    {"name": "Bridge", "components": [{"type": "NavSurface", "m_Center": [0, -0.1, 0], "m_Size": [10, 0.2, 2]}],
     "children": [{"name": "Blocker", "components": [{"type": "NavBlocker", "m_Size": [6, 2, 4]}]}]},
    {"name": "Rock", "position": [-12, 1, 0], "components": [{"type": "NavObstacle", "m_Size": [2, 2, 6]}]},
    {"name": "Coin", "position": [12, 0.5, 0], "layer": "Currency",
     "components": [{"type": "SphereVolume", "m_Radius": 0.5}]},
    {"name": "Gate", "position": [-12, 0, 5],
     "components": [{"type": "BoxVolume", "m_Size": [2, 2, 2]}, {"type": "CapsuleVolume", "m_Axis": 0, "m_Height": 3}]}
  ]},
  {"name": "Player", "position": [12, 0.5, 0],
   "components": [{"type": "SphereVolume", "m_Radius": 0.4}, {"type": "PhysicsBody", "m_IsKinematic": true}]}
]})";

TEST(NavData, ALevelFromDataBakesBlocksAndDetects) {
  World world;
  auto scene = JsonScene::FromText(nullptr, "scenes/NavLevel.json", kLevel);
  ASSERT_TRUE(scene->Prepare([](float) {}));
  ASSERT_TRUE(scene->Build(world));
  ASSERT_TRUE(scene->Errors().Empty()) << scene->Errors().ToString();

  NavSystem& nav = NavSystem::Of(world);
  ASSERT_NE(nav.Current(), nullptr);
  EXPECT_FALSE(nav.Current()->IsEmpty());
  EXPECT_FALSE(nav.FindNearestPoint({0, 0, 0}, 2).has_value()) << "the bridge's blocker is on";
  // The rock's faces are one unit from its middle, so a reach of 0.5 ends inside it.
  EXPECT_FALSE(nav.FindNearestPoint({-12, 0, 0}, 0.5f).has_value()) << "the rock is cut out";
  NavPath path;
  // A partial path still counts as computed: the call returns true and only the status tells that
  // the goal was not reached.
  EXPECT_TRUE(nav.CalculatePath({-12, 0, 5}, {12, 0, -5}, path));
  EXPECT_EQ(path.status, NavPathStatus::Partial);

  world.Find("Planet/Bridge/Blocker")->GetComponent<NavBlocker>()->SetEnabled(false);
  // Switching a blocker reaches the queries with the next frame, so the second path must be asked
  // for after this call.
  world.Frame(Time::kFixedDelta);
  EXPECT_TRUE(nav.CalculatePath({-12, 0, 5}, {12, 0, -5}, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);

  PhysicsBody* body = world.Find("Player")->GetComponent<PhysicsBody>();
  EXPECT_TRUE(body->IsKinematic());
  // Player and coin share the centre (12, 0.5, 0), so their spheres overlap, while the gate's
  // volumes are 24 units away along x. That leaves exactly one contact.
  ASSERT_EQ(body->Contacts().size(), 1u);
  EXPECT_EQ(&body->Contacts()[0]->GetObject(), world.Find("Planet/Coin"));
  world.Shutdown();
}

}  // namespace
}  // namespace eng::test
