// Resources hit blow by blow: hits per stage for each grinder power, rewards jumping onto a ring,
// depletion, the pulse, and growing back after the delay when the player is away.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/physics/SphereVolume.h"
#include "game/world/revive/Revivable.h"
#include "game/world/revive/Transformation_Scale.h"
#include "tests/game/economy/grinding/GrindTestSupport.h"

namespace game {
namespace {

using testing_support::GrindTest;

// Height is left out, so the ring check depends only on where a unit lies on the ground plane.
float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Power shortens the whole resource, not each stage alike: at power 2 the stages {3, 3} take 3 + 2
// = 5 blows, and at power 3 {4, 4, 4} takes 4 + 3 + 3 = 10. No stage goes below one blow, not even
// one with 0 base hits.
TEST_F(GrindTest, GrindPowerIsSpreadOverTheStages) {
  struct Case {
    std::vector<int> hits;   // base hits of the live stages
    int power;
    std::vector<int> blows;  // blows each stage takes
  };
  const std::vector<Case> cases = {
      {{3, 3}, 1, {3, 3}},
      {{3, 3}, 2, {3, 2}},  // the remainder takes one hit off the last stage
      {{3, 3}, 3, {2, 2}},
      {{3, 3}, 4, {2, 2}},
      {{3, 3}, 5, {2, 1}},
      {{3, 3}, 100, {1, 1}},  // however strong, one blow per stage
      {{4, 4, 4}, 3, {4, 3, 3}},
      {{5}, 1, {5}},
      {{5}, 2, {4}},
      {{0, 0}, 1, {1, 1}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << n << " power " << c.power);
    // Resources of earlier cases stay in the world at the same spot, so the reach list is emptied
    // before the next one is made.
    grinder->m_InReach.clear();
    std::vector<GrindTest::Stage> stages;
    for (int h : c.hits) stages.push_back({h, 1});
    GrindCurrency& r = MakeResource("Tree" + std::to_string(n++), {0, 0, 0}, stages);
    grinder->m_Power = c.power;
    // ComputeHitCount answers for the current stage, so it is asked before BlowsToComplete moves
    // the resource on. For {3, 3} at power 2 it gives 3 first and 2 on the second pass.
    for (std::size_t i = 0; i < c.blows.size(); ++i) {
      EXPECT_EQ(r.ComputeHitCount(c.power), c.blows[i]) << "stage " << i;
      EXPECT_EQ(BlowsToComplete(), c.blows[i]) << "stage " << i;
    }
    EXPECT_FALSE(r.CanBeGrinded()) << "the stump is never hit";
    // The stump is the step after the last live stage, so two stages end at index 2.
    EXPECT_EQ(r.GetStepIndex(), static_cast<int>(c.hits.size()));
  }
}

TEST_F(GrindTest, CompletingAStageShowsTheNextAndTheStumpFreesThePath) {
  GrindCurrency& r = MakeResource("Tree", {0, 0, 0}, {{2, 1}, {2, 1}});
  // Two live stages make three steps, the last being the stump, and only the current step's
  // container is active.
  eng::Object& stage0 = *r.m_Steps[0].m_Container;
  eng::Object& stage1 = *r.m_Steps[1].m_Container;
  eng::Object& stump = *r.m_Steps[2].m_Container;
  EXPECT_TRUE(stage0.ActiveSelf());
  EXPECT_FALSE(stage1.ActiveSelf());
  EXPECT_FALSE(stump.ActiveSelf());
  // GrindHit returns true only for the hit that completes a stage. With 2 base hits at power 1
  // that is the second one, and the hit count then starts again from 0 for the next stage.
  EXPECT_FALSE(r.GrindHit({}, 1, 0, true)) << "not yet";
  EXPECT_EQ(r.GetHitCount(), 1);
  EXPECT_TRUE(r.GrindHit({}, 1, 0, true));
  EXPECT_FALSE(stage0.ActiveSelf());
  EXPECT_TRUE(stage1.ActiveSelf());
  EXPECT_EQ(r.GetHitCount(), 0);
  EXPECT_TRUE(r.m_Blocker->Enabled()) << "still standing";
  BlowsToComplete();
  EXPECT_TRUE(stump.ActiveSelf());
  EXPECT_FALSE(r.m_Blocker->Enabled()) << "walkers pass over a stump";
  EXPECT_FALSE(r.CanBeGrinded());
  EXPECT_FALSE(r.GrindHit({}, 1, 0, true)) << "a stray hit on a stump changes nothing";
  EXPECT_EQ(r.GetStepIndex(), 2);
}

// The number of units is the larger of the two values, so a reward of 1 with a minimum of 4 drops
// 4. With spawning off nothing drops, yet the stage still completes.
TEST_F(GrindTest, RewardsAreTheStageRewardOrTheMinimumWhicheverIsLarger) {
  struct Case {
    int reward;
    int minReward;
    bool spawn;
    std::size_t units;
  };
  int n = 0;
  for (const Case& c : {Case{3, 0, true, 3}, Case{1, 4, true, 4}, Case{0, 0, true, 0}, Case{3, 0, false, 0}}) {
    SCOPED_TRACE(::testing::Message() << "reward " << c.reward << " min " << c.minReward << " spawn " << c.spawn);
    // Units dropped by the previous case would otherwise be counted in this one.
    for (Currency* u : Units()) world.Destroy(u->GetObject());
    GrindCurrency& r = MakeResource("Rock" + std::to_string(n++), {0, 0, 0}, {{1, c.reward}});
    EXPECT_TRUE(r.GrindHit({}, 1, c.minReward, c.spawn)) << "a one-stage resource is depleted by its first completion";
    EXPECT_EQ(Units().size(), c.units);
    EXPECT_FALSE(r.CanBeGrinded());
  }
}

TEST_F(GrindTest, UnitsJumpOntoAnEvenRingAndArePickableAfterTheWait) {
  GrindCurrency& r = MakeResource("Tree", {4, 0, 2}, {{1, 4}});
  r.GrindHit({}, 1, 0, true);
  std::vector<Currency*> units = Units();
  ASSERT_EQ(units.size(), 4u);
  for (Currency* u : units) {
    EXPECT_EQ(u->GetObject().Parent(), &level->GetObject()) << "units belong to the planet";
    EXPECT_FALSE(u->m_Trigger->Enabled()) << "not pickable while jumping";
    EXPECT_TRUE(u->m_HasTimeout);
    EXPECT_FLOAT_EQ(u->m_Timeout, Currency::c_DropTimeout);
  }
  Frames(4, kDt);  // the jump lasts four frames; the last one lands exactly
  // Reducing each angle modulo 90 makes units a quarter turn apart agree: 10, 100, 190 and 280
  // degrees all give 10, so the set ends with one entry. Adding 360 first keeps the negative
  // angles of atan2 from giving negative remainders.
  std::set<int> angles;
  for (Currency* u : units) {
    const glm::vec3 p = u->GetTransform().Position();
    const float d = HorizontalDistance(p, {4, 0, 2});
    // The ring lies between 1.5 and 2.5 from the resource, with a little room for rounding.
    EXPECT_GE(d, 1.5f - 1e-4f);
    EXPECT_LE(d, 2.5f + 1e-4f);
    EXPECT_NEAR(p.y, 0, 1e-4f) << "landed";
    EXPECT_FALSE(u->m_Trigger->Enabled()) << "still waiting";
    angles.insert(static_cast<int>(std::lround(glm::degrees(std::atan2(p.z - 2, p.x - 4)) + 360)) % 90);
  }
  EXPECT_EQ(angles.size(), 1u) << "four units a quarter turn apart";
  Seconds(0.25f);
  for (Currency* u : units) EXPECT_TRUE(u->m_Trigger->Enabled());
}

TEST_F(GrindTest, AUnitCollectedMidJumpIsLeftAlone) {
  GrindCurrency& r = MakeResource("Tree", {0, 0, 0}, {{1, 1}});
  r.GrindHit({}, 1, 0, true);
  Currency* unit = Units().front();
  Frame(kDt);
  // Only one of the jump's four frames has run, so the unit is still in the air when it is
  // collected. Half a second is more than the rest of the jump and the wait, so a jump that
  // carried on would have moved the unit or switched its trigger on by then.
  unit->SetCollected();
  const glm::vec3 where = unit->GetTransform().Position();
  Seconds(0.5f);
  EXPECT_EQ(unit->GetTransform().Position(), where);
  EXPECT_FALSE(unit->m_Trigger->Enabled());
}

// A temporary revival counts only while it lasts, whereas Revive makes the resource grindable
// without one.
TEST_F(GrindTest, OnlyALiveResourceCanBeGround) {
  GrindCurrency& r = MakeResource("Tree", {0, 0, 0}, {{2, 1}}, /*revived=*/false);
  Revivable& revivable = *r.m_Revivable;
  EXPECT_FALSE(r.CanBeGrinded()) << "dead until a bubble covers it";
  revivable.ReviveTemporary(true, false);
  EXPECT_TRUE(r.CanBeGrinded()) << "the player's own bubble brings it alive";
  revivable.ReviveTemporary(false, false);
  EXPECT_FALSE(r.CanBeGrinded());
  revivable.Revive(false);
  EXPECT_TRUE(r.CanBeGrinded());
}

TEST_F(GrindTest, APulseSwellsTheModelAndSettlesBack) {
  GrindCurrency& r = MakeResource("Tree", {0, 0, 0}, {{5, 1}});
  // The model's own scale is 2, so the pulse has to return to 2 and not to 1.
  eng::Object& model = *r.m_Steps[0].m_Model;
  // The passive hit plays the pulse but neither adds to the hit count nor starts the respawn
  // countdown.
  r.GrindHitPassive({});
  EXPECT_EQ(r.GetHitCount(), 0) << "a show-only hit counts nothing";
  EXPECT_FALSE(r.IsRespawning());
  Frame(kDt);
  EXPECT_GT(model.GetTransform().LocalScale().x, 2.0f) << "swollen mid-pulse";
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(model.GetTransform().LocalScale().x, 2.0f) << "back to its own scale";
  r.GrindHit({}, 1, 0, true);
  Frame(kDt);
  EXPECT_GT(model.GetTransform().LocalScale().x, 2.0f) << "a counted hit pulses too";
}

// A stump waits the respawn delay (times the saved multiplier) after the last hit, and then for the
// player to be out of the safe radius.
TEST_F(GrindTest, ResourcesGrowBackAfterTheDelayWhenThePlayerIsAway) {
  struct Case {
    const char* name;
    float multiplier;
    float before;  // seconds after the last hit at which it must still be depleted
    float after;   // ... and grown back
  };
  int n = 0;
  for (const Case& c : {Case{"base delay", 1, 0.9f, 1.1f}, Case{"doubled by the save", 2, 1.9f, 2.1f}, Case{"halved", 0.5f, 0.4f, 0.6f}}) {
    SCOPED_TRACE(c.name);
    // The multiplier is saved before the resource is made, because an existing resource keeps its
    // delay until the respawn bonus is announced.
    save->SetResourceRespawnTimeMultiplier(c.multiplier);
    // Ten units away is well outside the safe radius, so the delay alone decides when the resource
    // grows back.
    MovePlayer({10, 0, 0});
    GrindCurrency& r = MakeResource("Tree" + std::to_string(n++), {0, 0, 0}, {{1, 0}});
    r.GrindHit({}, 1, 0, true);
    // The base delay here is 1 second, so the runtime delay equals the multiplier: 2 gives 2
    // seconds, still a stump at 1.9 and whole again at 2.1.
    EXPECT_FLOAT_EQ(r.GetRuntimeRespawnDelay(), c.multiplier);
    Seconds(c.before);
    EXPECT_EQ(r.GetStepIndex(), 1);
    Seconds(c.after - c.before);
    EXPECT_EQ(r.GetStepIndex(), 0);
    EXPECT_TRUE(r.CanBeGrinded());
    EXPECT_TRUE(r.m_Blocker->Enabled());
    EXPECT_TRUE(r.m_Steps[0].m_Container->ActiveSelf());
    EXPECT_FALSE(r.m_Steps[1].m_Container->ActiveSelf());
  }
}

TEST_F(GrindTest, NeverUnderThePlayersFeet) {
  GrindCurrency& r = MakeResource("Tree", {0, 0, 0}, {{1, 0}});
  // The two positions, 2.9 and 3.1, bracket the safe radius. A distance that included the height
  // of 50 would put the player far outside it and let the resource grow back.
  MovePlayer({2.9f, 50, 0});  // height does not count
  r.GrindHit({}, 1, 0, true);
  // Thirty seconds is far beyond the 1 second delay, so only the player's position still holds the
  // respawn back, and one frame is enough once he has moved.
  Seconds(30);
  EXPECT_EQ(r.GetStepIndex(), 1) << "within the safe radius it stays a stump";
  MovePlayer({3.1f, 0, 0});
  Frame(kDt);
  EXPECT_EQ(r.GetStepIndex(), 0) << "stepping out lets it grow back on the next frame";
}

TEST_F(GrindTest, EveryHitPostponesTheRespawnAndAHalfGroundResourceComesBackFull) {
  MovePlayer({10, 0, 0});
  GrindCurrency& r = MakeResource("Tree", {0, 0, 0}, {{10, 0}});
  // The loop lasts 3.2 seconds, but each hit restarts the countdown and only 0.8 seconds have
  // passed since the last. The 0.3 seconds below bring that to 1.1, and the 4 of 10 hits are
  // forgotten.
  for (int i = 0; i < 4; ++i) {
    r.GrindHit({}, 1, 0, true);
    Seconds(0.8f);
  }
  EXPECT_EQ(r.GetHitCount(), 4) << "hits 0.8 s apart keep the 1 s countdown from ending";
  Seconds(0.3f);
  EXPECT_EQ(r.GetHitCount(), 0) << "left alone, it comes back whole";
  EXPECT_FALSE(r.IsRespawning());
}

TEST_F(GrindTest, GrowingBackIsAnimatedOnlyWhileTheResourceIsAlive) {
  for (bool alive : {true, false}) {
    SCOPED_TRACE(alive ? "alive" : "dead again");
    MovePlayer({10, 0, 0});
    GrindCurrency* r = nullptr;
    eng::Object* grown = nullptr;
    {
      // Stage 0 grows from nothing when it comes alive and shrinks away when it dies.
      r = &MakeResource(alive ? "Alive" : "Dead", {0, 0, 0}, {{1, 0}}, false);
      eng::World::CreationBatch batch(world);
      grown = r->m_Steps[0].m_Model.Get();
      eng::Object& reviveHolder = world.CreateObject("Grow", &r->GetObject());
      eng::Object& deadHolder = world.CreateObject("Shrink", &r->GetObject());
      auto& grow = reviveHolder.AddComponent<Transformation_Scale>();
      grow.m_Transforms = {eng::Ref<eng::Object>(grown)};
      grow.m_HasOld = true;
      grow.m_ToScale = glm::vec3(2);
      // Growth from 0 to 2 over four frames adds 0.5 a frame, which is the value expected on the
      // first frame after the respawn.
      grow.m_Duration = 4 * kDt;
      auto& shrink = deadHolder.AddComponent<Transformation_Scale>();
      shrink.m_Transforms = {eng::Ref<eng::Object>(grown)};
      shrink.m_ToScale = glm::vec3(0);
      // With no duration the dead look is applied at once, so no shrinking overlaps the scales
      // measured below.
      shrink.m_Duration = 0;
      r->m_Steps[0].m_ReviveTransfosContainer.Reset(&reviveHolder);
      r->m_Steps[0].m_DeadTransfosContainer.Reset(&deadHolder);
      // Init comes after both containers are assigned, so that the step is set up with its
      // transformations.
      r->m_Steps[0].Init();
    }
    r->m_Revivable->ReviveTemporary(true, true);
    r->GrindHit({}, 1, 0, true);
    // The resource dies after the hit, while its countdown is running. It still returns to stage
    // 0, but without the growth.
    if (!alive) r->m_Revivable->ReviveTemporary(false, true);
    // Stopping just short of the 1 second delay and then going frame by frame catches the respawn
    // on the frame it happens. A longer wait could run past the first step of the growth.
    Seconds(0.95f);
    for (int frame = 0; frame < 5 && r->GetStepIndex() != 0; ++frame) Frame(kDt);
    ASSERT_EQ(r->GetStepIndex(), 0);
    EXPECT_FLOAT_EQ(grown->GetTransform().LocalScale().x, alive ? 0.5f : 0.0f)
        << (alive ? "it shows its dead look at once, then grows" : "it stays in its dead look");
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(grown->GetTransform().LocalScale().x, alive ? 2.0f : 0.0f);
  }
}

TEST_F(GrindTest, ThePermanentRespawnBonusAppliesAtOnce) {
  GrindCurrency& r = MakeResource("Tree", {0, 0, 0}, {{1, 0}});
  r.m_RespawnDelay = 40;
  // Changing the base delay and the save does not touch the runtime delay, which stays at 1 until
  // the matching bonus key arrives. It then becomes 40 times 0.5, which is 20.
  save->SetResourceRespawnTimeMultiplier(0.5f);
  r.OnPermaBonusActivated("PermaBonus_BagSize");
  EXPECT_FLOAT_EQ(r.GetRuntimeRespawnDelay(), 1) << "other bonuses leave the delay alone";
  r.OnPermaBonusActivated(GrindCurrency::c_RespawnBonusKey);
  EXPECT_FLOAT_EQ(r.GetRuntimeRespawnDelay(), 20);
}

TEST_F(GrindTest, TheTriggerCentreIsWhereOffersAppear) {
  GrindCurrency& r = MakeResource("Tree", {3, 0, 1}, {{1, 0}});
  EXPECT_EQ(r.GetTriggerPosition(), glm::vec3(3, 0, 1)) << "without a trigger, the resource's position";
  eng::Object& volume = world.CreateObject("Volume", &r.GetObject());
  // The volume sits (0, 1, 2) from a resource at (3, 0, 1), so its centre is (3, 1, 3). The grind
  // position stays at the resource itself.
  volume.GetTransform().SetLocalPosition({0, 1, 2});
  r.m_Trigger.Reset(&volume.AddComponent<eng::SphereVolume>());
  EXPECT_EQ(r.GetTriggerPosition(), glm::vec3(3, 1, 3));
  EXPECT_EQ(r.GetGrindPosition(), glm::vec3(3, 0, 1));
}

TEST_F(GrindTest, AResourceWithoutStagesIsNamedAndNeverGround) {
  eng::LogCapture log;
  {
    eng::World::CreationBatch batch(world);
    eng::Object& root = world.CreateObject("NoStages", &level->GetObject());
    auto& revivable = root.AddComponent<Revivable_Prop>();
    auto& bare = root.AddComponent<GrindCurrency>();
    bare.m_Revivable.Reset(&revivable);
  }
  // The error is raised while the resource is being set up and names its full path, so the faulty
  // object can be found in the scene.
  EXPECT_TRUE(log.Contains("Planet/NoStages: m_Steps is empty", eng::LogLevel::Error));
  GrindCurrency& bare = *world.Find("Planet/NoStages")->GetComponent<GrindCurrency>();
  // The resource is brought alive first, so that the refusals below come from the missing stages
  // and not from its being dead.
  bare.m_Revivable->Revive(false);
  EXPECT_FALSE(bare.CanBeGrinded());
  EXPECT_FALSE(bare.GrindHit({}, 1, 0, true));
  // With no current stage to read, the hit count falls back to 1 whatever the power.
  EXPECT_EQ(bare.ComputeHitCount(3), 1);
  // Nothing is checked afterwards: the call only has to return without stages to go back to.
  bare.Respawn();
}

}  // namespace
}  // namespace game
