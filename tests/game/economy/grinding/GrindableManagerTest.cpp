// Which resources the HUB's workers can reach: paths over the navigation mesh from the HUB, the
// half-second debounce of bursts of changes, and the nearest reachable resource of a kind.
#include <gtest/gtest.h>

#include "engine/nav/NavBlocker.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSurface.h"
#include "game/framework/FSMManager.h"
#include "game/world/revive/Revivable.h"
#include "game/world/revive/Revivable_Repairable.h"
#include "tests/game/economy/grinding/GrindTestSupport.h"

namespace game {
namespace {

// Two round islands (radius 8) at x = -12 and x = 12, joined by a bridge from x = -5 to 5 whose
// blocker is on until the bridge is repaired. The HUB stands on the west island.
class ReachTest : public testing_support::GrindTest {
 protected:
  ReachTest() {
    Island("West", -12);
    Island("East", 12);
    eng::Object& bridge = world.CreateObject("Bridge", &level->GetObject());
    auto& deck = bridge.AddComponent<eng::NavSurface>();
    deck.m_Center = {0, -0.1f, 0};
    deck.m_Size = {10, 0.2f, 2};
    bridgeBlocker = &world.CreateObject("BridgeBlocker", &bridge).AddComponent<eng::NavBlocker>();
    bridgeBlocker->m_Size = {6, 2, 4};
    level->GetObject().AddComponent<eng::NavMesh>();
    hub = &world.CreateObject("HUB", &level->GetObject());
    hub->GetTransform().SetPosition({-14, 0, 3});
    Frame(kDt);  // the blocker is cut out at the end of the frame
  }
  void Island(const char* name, float x) {
    eng::Object& o = world.CreateObject(name, &level->GetObject());
    o.GetTransform().SetPosition({x, -0.5f, 0});
    auto& ground = o.AddComponent<eng::NavSurface>();
    ground.m_Cylinder = true;
    ground.m_Radius = 8;
    ground.m_Height = 1;
  }
  // A resource without a blocker of its own, so that it does not cut the mesh under itself.
  GrindCurrency& Resource(const std::string& name, const glm::vec3& at, bool revived = true) {
    GrindCurrency& r = MakeResource(name, at, {{1, 1}}, revived);
    r.m_Blocker->SetEnabled(false);
    r.m_Blocker.Reset();
    return r;
  }
  void StartPlay() { FSMManager::onGamePhaseChanged.Emit(GamePhase::LOADING, GamePhase::GAME); }

  eng::Object* hub = nullptr;
  eng::NavBlocker* bridgeBlocker = nullptr;
};

TEST_F(ReachTest, RevivedResourcesReachableFromTheHubAreFoundHalfASecondAfterPlayStarts) {
  GrindCurrency& near = Resource("NearTree", {-8, 0, 2});
  GrindCurrency& across = Resource("FarTree", {12, 0, 0});
  manager->RegisterHub(*hub);
  StartPlay();
  EXPECT_TRUE(manager->IsActive());
  Seconds(0.45f);
  EXPECT_FALSE(manager->IsGrindableAvailable(m_Wood)) << "not before the delay";
  Seconds(0.1f);
  EXPECT_TRUE(manager->IsGrindableAvailable(m_Wood));
  EXPECT_EQ(manager->FindNearestCurrency(m_Wood, {20, 0, 0}), &near) << "the tree across the closed bridge is not reachable";
  EXPECT_EQ(manager->GetPendingCount(), 1u);

  // Opening the bridge: its repair asks for a new check.
  bridgeBlocker->SetEnabled(false);
  manager->NeedToComputePath();
  Seconds(0.55f);
  EXPECT_EQ(manager->FindNearestCurrency(m_Wood, {20, 0, 0}), &across);
  EXPECT_EQ(manager->GetPendingCount(), 0u);
}

TEST_F(ReachTest, WithoutAHubNothingIsEverReachable) {
  Resource("Tree", {-8, 0, 2});
  StartPlay();
  Seconds(1);
  EXPECT_FALSE(manager->IsActive());
  EXPECT_FALSE(manager->IsGrindableAvailable(m_Wood));
  EXPECT_EQ(manager->FindNearestCurrency(m_Wood, {0, 0, 0}), nullptr);
}

TEST_F(ReachTest, OnlyAPermanentRevivalCounts) {
  GrindCurrency& tree = Resource("Tree", {-8, 0, 2}, /*revived=*/false);
  manager->RegisterHub(*hub);
  StartPlay();
  tree.m_Revivable->ReviveTemporary(true, false);
  Seconds(0.6f);
  EXPECT_TRUE(tree.CanBeGrinded()) << "the player may grind it";
  EXPECT_FALSE(manager->IsGrindableAvailable(m_Wood)) << "but workers may not count on it";
  tree.m_Revivable->Revive(false);  // the revival itself schedules the check
  Seconds(0.6f);
  EXPECT_TRUE(manager->IsGrindableAvailable(m_Wood));
}

TEST_F(ReachTest, ABurstOfChangesGivesOneCheckAfterTheLastOne) {
  GrindCurrency& tree = Resource("Tree", {-8, 0, 2}, /*revived=*/false);
  manager->RegisterHub(*hub);
  StartPlay();
  Seconds(0.6f);  // the opening check: nothing revived yet
  tree.m_Revivable->Revive(false);
  Seconds(0.3f);
  EXPECT_TRUE(manager->MustComputePath());
  // A repaired structure restarts the countdown.
  Revivable_Repairable* repairable = nullptr;
  {
    eng::World::CreationBatch batch(world);
    repairable = &world.CreateObject("Barrage", &level->GetObject()).AddComponent<Revivable_Repairable>();
  }
  manager->RegisterRevivableRepairable(*repairable);
  repairable->onRepaired.Emit();
  EXPECT_FLOAT_EQ(manager->GetMustComputeDelay(), GrindableManager::c_RemainingTime);
  Seconds(0.45f);
  EXPECT_FALSE(manager->IsGrindableAvailable(m_Wood)) << "0.75 s after the revival, but only 0.45 s after the repair";
  Seconds(0.1f);
  EXPECT_TRUE(manager->IsGrindableAvailable(m_Wood));
  EXPECT_FALSE(manager->MustComputePath());
}

TEST_F(ReachTest, TheNearestGrindableResourceWinsAndDepletedOnesAreSkipped) {
  GrindCurrency& a = Resource("A", {-9.5f, 0, 0});
  GrindCurrency& b = Resource("B", {-15, 0, 0});
  GrindCurrency& tie = Resource("Tie", {-12, 0, 2});
  GrindCurrency& tieLater = Resource("TieLater", {-12, 0, -2});
  manager->RegisterHub(*hub);
  manager->Activate();
  manager->ComputePaths();
  EXPECT_EQ(manager->FindNearestCurrency(m_Wood, {-9, 0, 0}), &a);
  EXPECT_EQ(manager->FindNearestCurrency(m_Wood, {-12, 0, 0}), &tie) << "on equal distance the earlier one";
  MovePlayer({100, 0, 0});
  tie.GrindHit({}, 1, 0, false);  // depleted
  EXPECT_EQ(manager->FindNearestCurrency(m_Wood, {-12, 0, 0}), &tieLater);
  CurrencyData stone;
  EXPECT_EQ(manager->FindNearestCurrency(stone, {-12, 0, 0}), nullptr) << "no resource of that kind";
  a.GrindHit({}, 1, 0, false);
  b.GrindHit({}, 1, 0, false);
  tieLater.GrindHit({}, 1, 0, false);
  EXPECT_EQ(manager->FindNearestCurrency(m_Wood, {-12, 0, 0}), nullptr);
  EXPECT_TRUE(manager->IsGrindableAvailable(m_Wood)) << "a kind once found stays available, even all depleted";
}

TEST_F(ReachTest, PathsAreCompleteOrNothing) {
  EXPECT_TRUE(manager->HasPathTo({-14, 0, 3}, {-8, 0, 2}));
  EXPECT_FALSE(manager->HasPathTo({-14, 0, 3}, {12, 0, 0})) << "partial: the bridge is closed";
  EXPECT_FALSE(manager->HasPathTo({-14, 0, 3}, {60, 0, 0})) << "the goal is nowhere near the mesh";
  EXPECT_TRUE(manager->HasPathTo({-14, 6, 3}, {-8, 0, 2})) << "the start is snapped onto the mesh";
}

TEST_F(ReachTest, DestroyedResourcesAreDropped) {
  GrindCurrency& gone = Resource("Gone", {-8, 0, 2}, false);
  manager->RegisterHub(*hub);
  manager->Activate();
  world.Destroy(gone.GetObject());
  manager->ComputePaths();
  EXPECT_EQ(manager->GetPendingCount(), 0u);
  EXPECT_FALSE(manager->IsGrindableAvailable(m_Wood));
}

}  // namespace
}  // namespace game
