// A spot's guard: noticing the player, chasing, shooting, giving up and walking home, its life and
// life bar, and its death.
#include "game/combat/enemies/NewEnemy.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "game/combat/Bullet.h"
#include "game/combat/LifeBar.h"
#include "game/combat/CombatMath.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace game {
namespace {

using State = NewEnemy::State;

// Guards are spawned directly, without a spot, and Notice stands in for the aggro volume, so a
// test chooses the exact distance at which a fight begins.
class NewEnemyTest : public testing_support::CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    guardTemplate = GuardTemplate("test_guard");
  }
  // A guard at the origin, idle on its spot.
  NewEnemy& Guard(const eng::Template* _Template = nullptr) {
    PlacePlayer({0, 0, 25});  // out of its aggro ring
    // A null template means the standard guard; the test of missing parts passes its own.
    NewEnemy& g = Spawn<NewEnemy>(_Template ? *_Template : *guardTemplate, {0, 0, 0});
    // A new guard reacts to the player only after its first frame, so it is ready when this
    // returns and Notice may be called at once.
    Frame(kDt);
    return g;
  }
  // The player steps to `_Distance` east of the guard and is noticed there.
  void Notice(NewEnemy& _Guard, float _Distance) {
    PlacePlayer(_Guard.GetTransform().Position() + glm::vec3(_Distance, 0, 0));
    // Calling OnEnter directly skips the trigger, so the player can be noticed at 7 or 12 although
    // the aggro radius is 4.
    _Guard.OnEnter();
  }
  std::size_t Bullets() const { return world.FindAll<Bullet>(false).size(); }

  const eng::Template* guardTemplate = nullptr;
};

TEST_F(NewEnemyTest, NextStateByPlayerDistanceAndState) {
  struct Case {
    const char* name;
    float noticedAt;  // distance when noticed
    float then;       // distance one frame later
    bool playerDead;
    State expected;
  };
  // Attack range 5, give-up range 9.
  const Case cases[] = {
      {"noticed within range: shoots", 3, 3, false, State::ATTACKING},
      {"noticed beyond range: chases", 7, 7, false, State::GO_TO_TARGET},
      {"shooting, steps out of range: chases", 3, 6, false, State::GO_TO_TARGET},
      {"shooting, just inside the give-up range", 3, 8.95f, false, State::GO_TO_TARGET},
      {"shooting, one step beyond the give-up range", 3, 9.1f, false, State::RETURN_TO_SPOT},
      {"chasing, just inside the give-up range", 7, 8.95f, false, State::GO_TO_TARGET},
      {"chasing, one step beyond the give-up range", 7, 9.1f, false, State::RETURN_TO_SPOT},
      {"chasing a dead player", 7, 7, true, State::RETURN_TO_SPOT},
      {"shooting a dead player", 3, 3, true, State::RETURN_TO_SPOT},
  };
  StartGame();
  player->m_BulletTemplate = nullptr;
  // A fresh guard per case keeps the cases independent. It moves at 3 per second, or 0.05 in the
  // one frame that is run, so a player put at 9.1 is still beyond the give-up range of 9 even
  // after a step towards him.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewEnemy& guard = Guard();
    ASSERT_EQ(guard.GetState(), State::IDLE);
    Notice(guard, c.noticedAt);
    EXPECT_EQ(guard.GetCurrentTarget(), player);
    // No frame has run since the guard noticed him, so the state below is the result of a single
    // update from the state that noticing chose.
    PlacePlayer(guard.GetTransform().Position() + glm::vec3(c.then, 0, 0));
    // He dies after being noticed, so the guard already has him as its target and must drop him.
    if (c.playerDead) player->ChangeState(Player::State::DIE);
    Frame(kDt);
    EXPECT_EQ(guard.GetState(), c.expected);
    world.Destroy(guard.GetObject());
    // Waits until the player's death has run its course, so that it does not reach into the next
    // case.
    if (c.playerDead) Seconds(Player::c_DeathDuration + 0.5f);
    Frame(kDt);
  }
}

TEST_F(NewEnemyTest, ChasesOverTheMeshShootsAfterItsDelayAndWalksHome) {
  StartGame();
  player->m_BulletTemplate = nullptr;
  NewEnemy& guard = Guard();
  const glm::vec3 home = guard.GetTransform().Position();
  // 12 is beyond the attack range, so the guard chases. It is also beyond the give-up range of 9,
  // so the player is moved to 8 before the next frame can end the chase.
  Notice(guard, 12);
  ASSERT_EQ(guard.GetState(), State::GO_TO_TARGET);
  PlacePlayer(home + glm::vec3(8, 0, 0));
  // Closing from 8 to the attack range of 5 at speed 3 takes about a second. The limit of 300
  // frames, or 5 s, ends the loop if the guard never arrives.
  for (int i = 0; i < 300 && guard.GetState() == State::GO_TO_TARGET; ++i) Frame(kDt);
  EXPECT_EQ(guard.GetState(), State::ATTACKING);
  EXPECT_LT(combat::HorizontalDistance(guard.GetTransform().Position(), player->GetTransform().Position()), 5.f);
  // A dot product above 0.5 means that the guard faces within 60 degrees of the player's
  // direction.
  EXPECT_GT(glm::dot(guard.GetTransform().Forward(), glm::vec3(1, 0, 0)), 0.5f) << "it turned towards the player";

  // Noticed from within range: the first shot waits for the start delay (0.5 s).
  NewEnemy& second = Spawn<NewEnemy>(*guardTemplate, {0, 0, -10});
  world.Destroy(guard.GetObject());
  Seconds(1.5f);  // the first guard's last bullets land
  Notice(second, 3);
  // Later counts are compared with this one, so a bullet still present here would not be taken for
  // one of the second guard's.
  const std::size_t before = Bullets();
  // 0.4 s is short of the 0.5 s start delay and 0.6 s is past it. The next shot is not due yet, so
  // the count grows by exactly one.
  Seconds(0.4f);
  EXPECT_EQ(Bullets(), before) << "no shot before the start delay";
  Seconds(0.2f);
  EXPECT_EQ(Bullets(), before + 1);

  // The player runs off: the guard walks back onto its spot and idles there, and the player no
  // longer aims at it.
  PlacePlayer({0, 0, 12});
  // The player is now 22 away, far beyond the give-up range. The limit of 600 frames allows 10 s
  // for the way home.
  for (int i = 0; i < 600 && second.GetState() != State::IDLE; ++i) Frame(kDt);
  EXPECT_EQ(second.GetState(), State::IDLE);
  EXPECT_LT(combat::HorizontalDistance(second.GetTransform().Position(), glm::vec3(0, 0, -10)), 1e-3f);
  Frame(kDt);
  EXPECT_EQ(player->GetCurrentAttackTarget(), nullptr);
}

TEST_F(NewEnemyTest, AGuardBornNextToThePlayerNoticesHimOnceReady) {
  StartGame();
  player->m_BulletTemplate = nullptr;
  // A distance of 1 is inside both the aggro radius of 4 and the attack range of 5, so the guard
  // goes straight from IDLE to ATTACKING without a chase.
  PlacePlayer({1, 0, 0});
  NewEnemy& guard = Spawn<NewEnemy>(*guardTemplate, {0, 0, 0});
  EXPECT_EQ(guard.GetState(), State::IDLE);
  Frame(kDt);
  EXPECT_EQ(guard.GetState(), State::ATTACKING);
  EXPECT_EQ(guard.GetCurrentTarget(), player);
  EXPECT_EQ(player->GetCurrentAttackTarget(), &guard) << "and the player aims at it";
}

TEST_F(NewEnemyTest, ThreeDamageOnThreeLifeKillsOnceAndTheBodyShrinksAway) {
  StartGame();
  player->m_BulletTemplate = nullptr;
  NewEnemy& guard = Guard();
  // Turns false when the body is removed, which the last check needs; the plain reference could
  // not be used after that.
  eng::Ref<NewEnemy> ref(&guard);
  int died = 0, hits = 0;
  guard.onDied.Connect([&](NewEnemy&, bool _Immediate) {
    ++died;
    EXPECT_FALSE(_Immediate);
  });
  guard.onHit.Connect([&](NewEnemy&) { ++hits; });
  LifeBar* bar = guard.m_LifeBar.Get();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->GetAlpha(), 0) << "hidden while idle";
  Notice(guard, 3);
  EXPECT_FLOAT_EQ(bar->GetAlpha(), 1) << "shown once fighting";
  guard.TakeDamage(player, 1);
  // Life 3 less 1 leaves 2 of 3. The next blow of 2 brings it to exactly 0.
  EXPECT_NEAR(bar->GetFillAmount(), 2.f / 3, 1e-5f);
  guard.TakeDamage(player, 2);
  EXPECT_TRUE(guard.IsDead()) << "life 0 counts as dead";
  // Lands on a dead guard and must raise neither onDied nor onHit, so the counts stay at 1 and 2.
  guard.TakeDamage(player, 5);
  EXPECT_EQ(died, 1);
  EXPECT_EQ(hits, 2) << "a dead guard takes no more blows";
  EXPECT_FALSE(guard.m_BagModel->ActiveSelf()) << "its bag is hidden";
  // The body is still present 2.6 s after death and partly shrunk. Together with the 0.6 s below
  // that makes 3.2 s, past the moment of its removal.
  Seconds(2.6f);
  ASSERT_TRUE(ref);
  const float scale = ref->GetTransform().LocalScale().x;
  EXPECT_LT(scale, 1.f);
  EXPECT_GT(scale, 0.01f);
  Seconds(0.6f);
  EXPECT_FALSE(ref) << "gone three seconds after its death";
}

TEST_F(NewEnemyTest, LifeFollowsTheSavedMultiplier) {
  struct Case {
    float multiplier;
    float life;
  };
  // The save store reads a multiplier back within 0.001 .. 1000, so a zero or negative one leaves
  // the guard all but lifeless rather than undying or at zero.
  const Case cases[] = {{1, 3}, {2, 6}, {0.5f, 1.5f}, {-1, 0.003f}, {0, 0.003f}};
  StartGame();
  player->m_BulletTemplate = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.multiplier);
    // Set before the guard is spawned, as a new guard takes its life from the saved value: a base
    // of 3 with 0.5 gives 1.5, and 0 is read back as 0.001 and gives 0.003.
    save->SetEnemyLifeMultiplier(c.multiplier);
    NewEnemy& guard = Guard();
    EXPECT_FLOAT_EQ(guard.GetLife(), c.life);
    EXPECT_FLOAT_EQ(guard.GetTotalLife(), c.life);
    Notice(guard, 3);
    guard.TakeDamage(player, 1);
    // The bar shows a share of the full life, so a full life of 0 could turn the fill into NaN.
    // The smallest multiplier keeps it above zero.
    const float fill = guard.m_LifeBar ? guard.m_LifeBar->GetFillAmount() : 0.f;
    EXPECT_FALSE(std::isnan(fill));
    // The blow was 1 damage: a life of 1.5 survives it with 0.5 left, while 0.003 does not.
    EXPECT_EQ(guard.IsDead(), c.life <= 1);
    world.Destroy(guard.GetObject());
    Frame(kDt);
  }
  // The permanent bonus resets life and full life, even in the middle of a fight.
  save->SetEnemyLifeMultiplier(1);
  NewEnemy& guard = Guard();
  Notice(guard, 3);
  guard.TakeDamage(player, 1);
  save->SetEnemyLifeMultiplier(3);
  // The new multiplier is already saved, but a key other than the life bonus must not apply it, so
  // life stays at 3 - 1 = 2.
  guard.OnPermaBonusActivated("PermaBonus_ResourceRespawnTime");
  EXPECT_FLOAT_EQ(guard.GetLife(), 2) << "another bonus changes nothing";
  // Both values become 3 * 3 = 9. The damage taken earlier is wiped out, not carried over in
  // proportion.
  guard.OnPermaBonusActivated(NewEnemy::c_LifeBonusKey);
  EXPECT_FLOAT_EQ(guard.GetLife(), 9);
  EXPECT_FLOAT_EQ(guard.GetTotalLife(), 9);
}

TEST_F(NewEnemyTest, MissingPartsAreReportedAndTheGuardStillFights) {
  eng::DataErrors errors;
  const eng::Template* bare = library.AddTemplate("test_bare_guard", R"({"name": "Bare", "components": [
      {"type": "NewEnemy", "m_LifeBase": 2, "m_AttackRange": 5, "m_AttackOutRange": 9}]})", errors);
  ASSERT_TRUE(errors.Empty()) << errors.ToString();
  StartGame();
  player->m_BulletTemplate = nullptr;
  // Opened before the guard is spawned, because the missing parts are reported while it is being
  // set up.
  eng::LogCapture log;
  NewEnemy& guard = Guard(bare);
  for (const char* field : {"m_LifeBar", "m_BulletTemplate", "m_Animator", "m_TriggerCollider"})
    EXPECT_TRUE(log.Contains(field, eng::LogLevel::Error)) << field;
  // The guard has no trigger collider of its own, so the direct call inside Notice is what makes
  // it see the player.
  Notice(guard, 3);
  EXPECT_EQ(guard.GetState(), State::ATTACKING);
  // Exactly the life of 2, which is enough to kill.
  guard.TakeDamage(player, 2);
  EXPECT_TRUE(guard.IsDead());
}

}  // namespace
}  // namespace game
