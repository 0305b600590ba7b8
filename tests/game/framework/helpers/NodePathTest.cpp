/*
 * Checks travel along a graph of nodes, from single links up to an agent moved by world frames.
 * Links register on the nodes at both ends; a path looks up the link between each pair of
 * neighbouring nodes and, by its moving mode, turns a distance into a position. An agent then
 * advances that distance by its speed each frame. Most expected values follow from the small
 * triangle the fixture builds. Links find their ends in their start-up hooks, so objects are
 * created inside a batch that closes before anything is measured.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/JsonScene.h"
#include "game/framework/helpers/Link_Bezier.h"
#include "game/framework/helpers/Link_Straight.h"
#include "game/framework/helpers/Node.h"
#include "game/framework/helpers/NodeAgent.h"
#include "game/framework/helpers/NodePath.h"

namespace game {
namespace {

constexpr float kTol = 1e-4f;

// Compares each axis on its own, so a failure shows which one is off.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = kTol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Nodes at A (0,0,0), B (10,0,0) and C (10,0,5), joined A-B, B-C and C-A (lengths 10, 5 and
// sqrt(125)), each link built the way a scene builds it: fields first, hooks after.
class NodePathTest : public ::testing::Test {
 protected:
  // The batch closes as the constructor ends, so all three links are registered before a test body
  // starts.
  NodePathTest() {
    eng::World::CreationBatch batch(world);
    a = &AddNode("A", {0, 0, 0});
    b = &AddNode("B", {10, 0, 0});
    c = &AddNode("C", {10, 0, 5});
    ab = &AddStraight("AB", *a, *b);
    bc = &AddStraight("BC", *b, *c);
    ca = &AddStraight("CA", *c, *a);
  }

  Node& AddNode(const char* name, glm::vec3 position) {
    eng::Object& o = world.CreateObject(name);
    o.GetTransform().SetPosition(position);
    return o.AddComponent<Node>();
  }
  // Call this with a batch open; otherwise the link's hooks would run before its two ends are set.
  Link_Straight& AddStraight(const char* name, Node& from, Node& to) {
    auto& link = world.CreateObject(name).AddComponent<Link_Straight>();
    link.m_FromNode.Reset(&from);
    link.m_ToNode.Reset(&to);
    return link;
  }
  // Fills in only the mode and the nodes. The links are worked out by NodePath itself, and the
  // tests read m_NodeLinks only after GetLength has been called.
  NodePath Path(MovingMode mode, std::vector<Node*> nodes) {
    NodePath path;
    path.m_MovingMode = mode;
    for (Node* n : nodes) path.m_Path.emplace_back(n);
    return path;
  }

  eng::World world;
  // Owned by the world; the fixture only points at them.
  Node *a, *b, *c;
  Link_Straight *ab, *bc, *ca;
  const float m_CA = std::sqrt(125.0f);
};

TEST_F(NodePathTest, LinksRegisterOnBothNodes) {
  ASSERT_TRUE(a->IsNodeReachable(*b));
  ASSERT_TRUE(b->IsNodeReachable(*a));
  // Both ends hold the same link. m_Forward tells whether going that way follows the link from its
  // m_FromNode or runs against it.
  auto forward = a->GetLink(*b);
  auto backward = b->GetLink(*a);
  ASSERT_TRUE(forward && backward);
  EXPECT_EQ(forward->m_Link.Get(), ab);
  EXPECT_TRUE(forward->m_Forward);
  EXPECT_FALSE(backward->m_Forward);
  EXPECT_FLOAT_EQ(ab->GetLength(), 10);
  ExpectNear(ab->GetPositionByTime(0.25f), {2.5f, 0, 0});
  ExpectNear(ab->GetPositionByDistance(4), {4, 0, 0});
}

TEST_F(NodePathTest, LoopHasALinkPerNodeAndWraps) {
  NodePath path = Path(MovingMode::LOOP, {a, b, c});
  EXPECT_NEAR(path.GetLength(), 15 + m_CA, kTol);
  ASSERT_EQ(path.m_NodeLinks.size(), 3u);
  EXPECT_EQ(path.m_NodeLinks[2].m_Link.Get(), ca);
  // 10 units use up A-B, and the remaining 2 lie on B-C.
  ExpectNear(path.GetPosByDistance(12), {10, 0, 2});
  // Along C-A, then past the end back to the start.
  ExpectNear(path.GetPosByDistance(15 + m_CA / 2), {5, 0, 2.5f});
  ExpectNear(path.GetPosByDistance(path.GetLength() + 3), {3, 0, 0});
  // Negative distances wrap as well: -2 is 2 units before the end, on the closing link C-A.
  ExpectNear(path.GetPosByDistance(-2), path.GetPosByDistance(path.GetLength() - 2));
  // C lies at 10 + 5 = 15. A is met at the start and again at the end of the loop, and the first
  // meeting, 0, is the answer.
  EXPECT_NEAR(path.GetNodeDistance(*c), 15, kTol);
  EXPECT_NEAR(path.GetNodeDistance(*a), 0, kTol);
}

TEST_F(NodePathTest, PingPongComesBackAlongTheSameLinks) {
  NodePath path = Path(MovingMode::PING_PONG, {a, b, c});
  // Out and back over A-B and B-C: 2 * (10 + 5). The return trip reuses the links with m_Forward
  // turned off.
  EXPECT_NEAR(path.GetLength(), 30, kTol);
  ASSERT_EQ(path.m_NodeLinks.size(), 4u);
  EXPECT_EQ(path.m_NodeLinks[2].m_Link.Get(), bc);
  EXPECT_FALSE(path.m_NodeLinks[2].m_Forward);
  EXPECT_EQ(path.m_NodeLinks[3].m_Link.Get(), ab);
  EXPECT_FALSE(path.m_NodeLinks[3].m_Forward);
  ExpectNear(path.GetPosByDistance(17), {10, 0, 3});  // 2 back from C towards B
  ExpectNear(path.GetPosByDistance(26), {4, 0, 0});   // 6 back from B towards A
}

TEST_F(NodePathTest, TeleportStartsAgainAtTheFirstNode) {
  NodePath path = Path(MovingMode::TELEPORT, {a, b, c});
  EXPECT_NEAR(path.GetLength(), 15, kTol);
  ASSERT_EQ(path.m_NodeLinks.size(), 2u);
  // There is no closing link, so 16 wraps to 16 - 15 = 1, on A-B again, without crossing the gap
  // from C to A.
  ExpectNear(path.GetPosByDistance(16), {1, 0, 0});
}

TEST_F(NodePathTest, MoveByDistanceReportsNodesAndFacesTheWay) {
  NodePath path = Path(MovingMode::LOOP, {a, b, c});
  std::vector<std::pair<int, Node*>> reached;
  path.onNodeReached.Connect([&](int index, Node* node, float) { reached.emplace_back(index, node); });

  // glm takes w first, so this is the identity rotation.
  glm::quat rotation(1, 0, 0, 0);
  ExpectNear(path.MoveByDistance(0, 1, rotation), {1, 0, 0});
  ASSERT_EQ(reached.size(), 1u);  // leaving the start
  EXPECT_EQ(reached[0], std::make_pair(0, a));
  // Facing means local +Z points along the travel, here turned to +X.
  ExpectNear(rotation * glm::vec3(0, 0, 1), {1, 0, 0});

  reached.clear();
  // The step crosses B at distance 10, and half a unit is left for B-C.
  ExpectNear(path.MoveByDistance(9.5f, 10.5f, rotation), {10, 0, 0.5f});
  ASSERT_EQ(reached.size(), 1u);  // B, left behind on A-B
  EXPECT_EQ(reached[0], std::make_pair(1, b));

  reached.clear();
  // A step that stays inside A-B meets no node and must report none.
  path.MoveByDistance(3, 4, rotation);
  EXPECT_TRUE(reached.empty());
}

TEST_F(NodePathTest, UnlinkedNodesAndEmptyPathsDoNotBreak) {
  Node* lonely;
  {
    eng::World::CreationBatch batch(world);
    lonely = &AddNode("Lonely", {50, 0, 0});
  }
  eng::LogCapture log;
  // A-B has a link but B-Lonely does not. The path logs the gap and keeps the 10 units it can
  // travel.
  NodePath path = Path(MovingMode::TELEPORT, {a, b, lonely});
  EXPECT_NEAR(path.GetLength(), 10, kTol);  // the missing pair is skipped
  EXPECT_TRUE(log.Contains("no link joins", eng::LogLevel::Error));

  NodePath empty;
  // A length of 0 cannot be used to wrap a distance, so an empty path has to answer without it,
  // with the origin.
  EXPECT_EQ(empty.GetLength(), 0);
  glm::quat rotation(1, 0, 0, 0);
  ExpectNear(empty.MoveByDistance(1, 2, rotation), {0, 0, 0});

  NodePath single = Path(MovingMode::LOOP, {b});
  // A single node has no links, so any distance gives the node's own position.
  ExpectNear(single.GetPosByDistance(3), {10, 0, 0});
}

TEST_F(NodePathTest, BezierFollowsItsControlPoint) {
  Link_Bezier* bezier;
  Link_Bezier* degenerate;
  {
    eng::World::CreationBatch batch(world);
    Node& p = AddNode("P", {0, 0, 0});
    Node& q = AddNode("Q", {4, 0, 0});
    eng::Object& control = world.CreateObject("Control");
    control.GetTransform().SetPosition({2, 0, 2});
    bezier = &world.CreateObject("PQ").AddComponent<Link_Bezier>();
    bezier->m_FromNode.Reset(&p);
    bezier->m_ToNode.Reset(&q);
    bezier->m_ControlTr.Reset(&control);
    Node& r = AddNode("R", {7, 0, 7});
    degenerate = &world.CreateObject("RR").AddComponent<Link_Bezier>();
    // Both ends are the same node and no control point is set, the worst case for measuring a
    // curve.
    degenerate->m_FromNode.Reset(&r);
    degenerate->m_ToNode.Reset(&r);
  }
  // Halfway, the curve weighs start, control and end by 1/4, 1/2 and 1/4: x = 0 + 1 + 1 = 2 and z
  // = 0 + 1 + 0 = 1.
  ExpectNear(bezier->GetPositionByTime(0.5f), {2, 0, 1});
  // The parabola's arc length, 2*sqrt(2) + 2*asinh(1) = 4.5912, approached by the chords.
  EXPECT_NEAR(bezier->GetLength(), 4.5912f, 2e-3f);
  ExpectNear(bezier->GetPositionByDistance(bezier->GetLength()), {4, 0, 0});
  // A link stops at its end when the distance is too long; wrapping is left to the path.
  ExpectNear(bezier->GetPositionByDistance(1e6f), {4, 0, 0});
  EXPECT_NEAR(degenerate->GetLength(), 0, 1e-4f);
  // With no length to travel along, each distance gives the node itself rather than a NaN.
  ExpectNear(degenerate->GetPositionByDistance(3), {7, 0, 7});
}

TEST_F(NodePathTest, AgentTravelsAtItsSpeed) {
  NodeAgent* agent;
  {
    eng::World::CreationBatch batch(world);
    agent = &world.CreateObject("Agent").AddComponent<NodeAgent>();
    // Path and speed are set while the batch is open, so they are in place when the agent's hooks
    // run.
    agent->m_NodePath = Path(MovingMode::LOOP, {a, b, c});
    agent->m_Speed = 2;
  }
  for (int i = 0; i < 10; ++i) world.Frame(0.1f);
  // Two units per second for one second.
  ExpectNear(agent->GetTransform().Position(), {2, 0, 0}, 1e-3f);
  ExpectNear(agent->GetTransform().Rotation() * glm::vec3(0, 0, 1), {1, 0, 0}, 1e-3f);
  agent->SetPaused(true);
  // The paused frame must add nothing, or the agent would end 0.2 units too far in the last check.
  world.Frame(0.1f);
  ExpectNear(agent->GetTransform().Position(), {2, 0, 0}, 1e-3f);
  agent->SetPaused(false);
  for (int i = 0; i < 50; ++i) world.Frame(0.1f);  // 10 more units: past B, 2 up towards C
  ExpectNear(agent->GetTransform().Position(), {10, 0, 2}, 1e-3f);
}

// Paths are authored in scenes: nodes, links naming their nodes, and an agent holding the path.
TEST(NodePathSceneTest, AuthoredPathIsTravelled) {
  eng::World world;
  eng::DataLibrary library;
  library.Install(world);
  // Links and path refer to nodes by object name, so those names have to be resolved to Node
  // components while the scene is built.
  auto scene = eng::JsonScene::FromText(&library, "path scene", R"({"objects": [
    {"name": "A", "position": [0, 0, 0], "components": [{"type": "Node"}]},
    {"name": "B", "position": [0, 0, 6], "components": [{"type": "Node"}]},
    {"name": "AB", "components": [{"type": "Link_Straight", "m_FromNode": "A", "m_ToNode": "B"}]},
    {"name": "Shuttle", "components": [{"type": "NodeAgent", "m_Speed": 3, "m_RotLerpFactor": 8,
      "m_NodePath": {"m_Path": ["A", "B"], "m_MovingMode": "PING_PONG"}}]}]})");
  // Prepare comes before Build. The callback takes the loading progress, which is of no use here.
  ASSERT_TRUE(scene->Prepare([](float) {}));
  ASSERT_TRUE(scene->Build(world));
  auto* agent = world.Find("Shuttle")->GetComponent<NodeAgent>();
  ASSERT_NE(agent, nullptr);
  // The mode is written as text in the scene and must arrive as the enum value.
  EXPECT_EQ(agent->m_NodePath.m_MovingMode, MovingMode::PING_PONG);
  for (int i = 0; i < 30; ++i) world.Frame(0.1f);  // 9 units: out to B (6) and 3 back
  ExpectNear(agent->GetTransform().Position(), {0, 0, 3}, 1e-3f);
  // A ping-pong path counts both directions, so one link of 6 units makes 12.
  EXPECT_NEAR(agent->m_NodePath.GetLength(), 12, kTol);
}

}  // namespace
}  // namespace game
