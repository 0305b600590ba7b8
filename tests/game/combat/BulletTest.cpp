// Bullets in flight: when a still target is hit, a target that walks away dodges, a dead target
// takes nothing more, and degenerate launches (from the aim point, at no speed, arcing) stay sound.
#include "game/combat/Bullet.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "game/combat/CombatMath.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace game {
namespace {

// Launches bullets from one dummy at another and steps the world frame by frame until they end. A
// bullet removes itself at the end of its flight, so the tests hold it through an eng::Ref that
// turns empty, and the loops run on that. Hits are read from the target dummy, which outlives the
// bullet.
class BulletTest : public testing_support::CombatTest {
 protected:
  // The returned reference is good only until the bullet ends; a caller that runs frames must wrap
  // it in an eng::Ref first.
  Bullet& Fire(const glm::vec3& _From, IAttack& _Attacker, IAttack& _Target, float _Speed, int _Damage = 2) {
    eng::Object* o = world.Instantiate(*bulletTemplate, _From, glm::quat(1, 0, 0, 0));
    Bullet& b = *o->GetComponent<Bullet>();
    b.Launch(_Attacker, _Target, _Speed, _Damage);
    return b;
  }
};

TEST_F(BulletTest, AStillTargetIsHitOnTheFirstFrameItsToleranceIsReached) {
  Frame(kDt);
  testing_support::TargetDummy& shooter = Dummy({0, 0, 0}, 1);
  testing_support::TargetDummy& target = Dummy({0, 0, 6});
  target.tolerance = 0.5f;
  eng::Ref<Bullet> bullet(&Fire({0, 0.5f, 0}, shooter, target, 6));
  float lastDistance = 1e9f;
  int frames = 0;
  while (bullet && frames < 600) {
    // Measured before the frame, because the bullet may be gone after it. When the loop ends,
    // lastDistance is the distance from which the hit was made.
    lastDistance = combat::HorizontalDistance(bullet->GetTransform().Position(), target.GetAttackTarget());
    Frame(kDt);
    ++frames;
    // No hit in this frame means that the bullet started it outside the tolerance; a smaller
    // distance would be a hit that came late.
    if (target.hits == 0) {
      EXPECT_GE(lastDistance, target.tolerance) << "a bullet within tolerance hits at once";
    }
  }
  EXPECT_EQ(target.hits, 1);
  EXPECT_FLOAT_EQ(target.damage, 2);
  EXPECT_EQ(target.lastAttacker, &shooter);
  EXPECT_LT(lastDistance, target.tolerance);
  // With the tolerance of 0.5, the hit must come from between 0.3 and 0.5 away: soon after
  // crossing the edge, not at the centre.
  EXPECT_GT(lastDistance, 0.3f) << "hit before it reached the aim point";
}

TEST_F(BulletTest, FlightEndsByTargetState) {
  struct Case {
    const char* name;
    glm::vec3 walk;   // per frame, from launch on
    bool dieInFlight;
    int hits;
  };
  const Case cases[] = {
      {"still", {0, 0, 0}, false, 1},
      {"walks away sideways", {0.15f, 0, 0}, false, 0},
      {"dies in flight", {0, 0, 0}, true, 0},
  };
  Frame(kDt);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TargetDummy& shooter = Dummy({0, 0, 0}, 1);
    testing_support::TargetDummy& target = Dummy({0, 0, 5});
    eng::Ref<Bullet> bullet(&Fire({0, 0.5f, 0}, shooter, target, 10));
    // The frame limit makes a bullet that never ends fail the check below instead of hanging the
    // test.
    for (int frame = 0; frame < 120 && bullet; ++frame) {
      target.GetTransform().SetPosition(target.GetTransform().Position() + c.walk);
      // Five units at speed 10 take about half a second, so at frame 3 the bullet is still on its
      // way when the target dies.
      if (c.dieInFlight && frame == 3) target.dead = true;
      Frame(kDt);
    }
    // Holds for the misses too: a bullet that hits nothing must not stay in the world.
    EXPECT_FALSE(bullet) << "removed at the end of its flight";
    EXPECT_EQ(target.hits, c.hits);
  }
}

TEST_F(BulletTest, DegenerateLaunchesStaySoundAndEndOnTheNextFrames) {
  struct Case {
    const char* name;
    glm::vec3 from;
    float speed;
    bool arc;
  };
  const Case cases[] = {
      {"fired from the aim point", {0, 0.5f, 3}, 10, false},
      {"no speed", {0, 0.5f, 0}, 0, false},
      {"arcing from the aim point", {0, 0.5f, 3}, 10, true},
  };
  Frame(kDt);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TargetDummy& shooter = Dummy({0, 0, 0}, 1);
    testing_support::TargetDummy& target = Dummy({0, 0, 3});
    eng::Object* o = world.Instantiate(*bulletTemplate, c.from, glm::quat(1, 0, 0, 0));
    Bullet& b = *o->GetComponent<Bullet>();
    // Set before Launch so that the launch already sees it, which is why this test builds its
    // bullet without Fire.
    b.m_HasHeight = c.arc;
    eng::Ref<Bullet> bullet(&b);
    b.Launch(shooter, target, c.speed, 1);
    // With no distance or no speed, a direction or flight time found by division can turn into
    // NaN. The position is therefore checked from the launch on, before each frame that may remove
    // the bullet.
    for (int frame = 0; frame < 3 && bullet; ++frame) {
      const glm::vec3 p = bullet->GetTransform().Position();
      EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
      Frame(kDt);
    }
    EXPECT_FALSE(bullet);
    // Even the bullet with no speed, launched 3 away, has to count as arrived and hit once rather
    // than hang in the air.
    EXPECT_EQ(target.hits, 1) << "it ends on the aim point, within tolerance";
  }
}

}  // namespace
}  // namespace game
