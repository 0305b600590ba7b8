// An enemy spot: its first guard at once, the reward ring of a killed guard, the respawn delay and
// its permanent bonus, and never a respawn while the player stands in the spot.
#include "game/combat/enemies/EnemySpot.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/physics/SphereVolume.h"
#include "engine/physics/TriggerVolume.h"
#include "game/combat/CombatMath.h"
#include "game/combat/enemies/NewEnemy.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace game {
namespace {

// Tests build a spot with MakeSpot, end its guard through Kill, and read the outcome from GetEnemy
// and Units.
class EnemySpotTest : public testing_support::CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    guardTemplate = GuardTemplate("test_guard");
  }
  // _Template may be null, which the test of a spot without a template relies on. The fields are
  // filled in while the batch is open, and the first guard is expected as soon as this returns.
  EnemySpot& MakeSpot(const glm::vec3& _Position, float _RespawnDelay, const eng::Template* _Template) {
    eng::World::CreationBatch batch(world);
    eng::Object& o = world.CreateObject("EnemySpot_Test", &level->GetObject());
    o.GetTransform().SetPosition(_Position);
    o.SetLayer(std::string_view("Trigger"));
    o.AddComponent<eng::SphereVolume>().m_Radius = 3;
    EnemySpot& spot = o.AddComponent<EnemySpot>();
    spot.m_EnemyTemplate = _Template;
    spot.m_RespawnDelay = _RespawnDelay;
    spot.m_RewardJumpDuration = 0.5f;
    spot.m_RewardJumpRadiusRange = {1.5f, 2.5f};
    return spot;
  }
  // The guard template names no reward kind, so it has to be set before the deadly blow. 100
  // damage far exceeds the guard's life of 3.
  void Kill(NewEnemy& _Guard) {
    _Guard.m_RewardData = &gold;
    _Guard.TakeDamage(player, 100);
  }
  // A unit without a trigger counts as not pickable, the same as one whose trigger is disabled.
  static bool Pickable(const Currency& _Unit) { return _Unit.m_Trigger && _Unit.m_Trigger->Enabled(); }
  const eng::Template* guardTemplate = nullptr;
};

TEST_F(EnemySpotTest, AKilledGuardDropsBasePlusOffsetUnitsOnARingPickableOnlyOnLanding) {
  save->SetEnemyRewardOffset(2);
  StartGame();
  // About 20 units from the spot, so the player is outside its volume of radius 3 and cannot pick
  // up the units that land around it.
  PlacePlayer({0, 0, 20});
  EnemySpot& spot = MakeSpot({5, 0, 0}, 10, guardTemplate);
  NewEnemy* guard = spot.GetEnemy();
  ASSERT_NE(guard, nullptr) << "the first guard comes at once";
  Frame(kDt);
  Kill(*guard);
  EXPECT_EQ(spot.GetEnemy(), nullptr);
  std::vector<Currency*> units = Units();
  ASSERT_EQ(units.size(), 5u) << "base 3 + offset 2";
  for (Currency* unit : units) {
    EXPECT_FALSE(Pickable(*unit)) << "not pickable in flight";
    EXPECT_EQ(unit->GetObject().Parent(), &level->GetObject());
  }
  // Half of the 0.5 s jump. The 0.35 s that follow bring the total to 0.6 s, just past the
  // landing.
  Seconds(0.25f);
  for (Currency* unit : units) EXPECT_FALSE(Pickable(*unit));
  Seconds(0.35f);
  for (Currency* unit : units) {
    EXPECT_TRUE(Pickable(*unit)) << "pickable once landed";
    const float d = combat::HorizontalDistance(unit->GetTransform().Position(), {5, 0, 0});
    // The spot's jump radius range is 1.5 to 2.5, and the small margin allows for float rounding.
    EXPECT_GE(d, 1.5f - 1e-3f);
    EXPECT_LE(d, 2.5f + 1e-3f);
  }
}

TEST_F(EnemySpotTest, RespawnWaitsForTheDelayTimesTheMultiplierAndForThePlayerToLeave) {
  save->SetEnemyRespawnTimeMultiplier(0.5f);
  StartGame();
  EnemySpot& spot = MakeSpot({5, 0, 0}, 10, guardTemplate);
  // A delay of 10 s times the saved multiplier 0.5 gives 5 s.
  EXPECT_FLOAT_EQ(spot.GetRuntimeRespawnDelay(), 5);
  Frame(kDt);
  PlacePlayer({5, 0, 1});  // inside the spot's volume
  Frame(kDt);
  ASSERT_TRUE(spot.IsPlayerInTrigger());
  Kill(*spot.GetEnemy());
  // 4.8 s is still short of the 5 s delay. One more second passes it, so from then on the player's
  // presence alone holds the new guard back.
  Seconds(4.8f);
  EXPECT_EQ(spot.GetEnemy(), nullptr);
  Seconds(1);
  EXPECT_EQ(spot.GetEnemy(), nullptr) << "not while the player stands in the spot";
  // Well outside the radius of 3. The delay has already run out, so a few frames are enough for
  // the exit to be noticed and the guard to appear.
  PlacePlayer({5, 0, 15});
  Frames(3, kDt);
  EXPECT_FALSE(spot.IsPlayerInTrigger());
  ASSERT_NE(spot.GetEnemy(), nullptr) << "as soon as he has left";
  EXPECT_FALSE(spot.GetEnemy()->IsDead());

  // Left alone, the next one comes at 5 s; the bonus shortens the delay.
  Frame(kDt);
  Kill(*spot.GetEnemy());
  // The multiplier changes while a wait is running. The new delay is 10 * 0.2 = 2 s, yet the guard
  // must still be missing after 4.9 s and present after 5.1 s, which shows that the wait kept the
  // 5 s it began with.
  save->SetEnemyRespawnTimeMultiplier(0.2f);
  spot.OnPermaBonusActivated(EnemySpot::c_RespawnBonusKey);
  EXPECT_FLOAT_EQ(spot.GetRuntimeRespawnDelay(), 2);
  Seconds(4.9f);
  EXPECT_EQ(spot.GetEnemy(), nullptr) << "the running wait keeps its length";
  Seconds(0.2f);
  EXPECT_NE(spot.GetEnemy(), nullptr);
}

TEST_F(EnemySpotTest, ASpotWithoutTemplateReportsOnceAndSpawnsNothing) {
  StartGame();
  eng::LogCapture log;
  // The log capture is opened before the spot is made, so an error raised during creation is
  // counted too. With a delay of 0 over 60 frames, a spot that reported at every attempt would
  // exceed the single expected line.
  EnemySpot& spot = MakeSpot({5, 0, 0}, 0, nullptr);
  Seconds(1);
  EXPECT_EQ(spot.GetEnemy(), nullptr);
  int errors = 0;
  for (const eng::LogCapture::Line& line : log.Lines())
    if (line.level == eng::LogLevel::Error && line.text.find("m_EnemyTemplate is empty") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
}

TEST_F(EnemySpotTest, ShotsAtADeadGuardNeverPayOrRespawnTwice) {
  StartGame();
  PlacePlayer({0, 0, 20});
  EnemySpot& spot = MakeSpot({5, 0, 0}, 1, guardTemplate);
  Frame(kDt);
  // The reference stays usable after the kill because the body remains in the world for a while,
  // so a second blow can be dealt to it.
  NewEnemy& guard = *spot.GetEnemy();
  Kill(guard);
  guard.TakeDamage(player, 100);
  // The base reward of 3 with no saved offset; a second payout would make it 6.
  EXPECT_EQ(Units().size(), 3u);
  // Past the 1 s delay but before the dead body has vanished, so two guards are found. A third
  // would mean that the second blow had started another respawn.
  Seconds(1.2f);
  EXPECT_NE(spot.GetEnemy(), nullptr);
  EXPECT_EQ(world.FindAll<NewEnemy>(false).size(), 2u) << "the dying one and a single new one";
}

}  // namespace
}  // namespace game
