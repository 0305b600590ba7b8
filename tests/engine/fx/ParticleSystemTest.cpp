// Particle emission, lifetime, sizes, following a parent and cleaning up.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"

namespace {

// Creates an effect that emits only when a test asks for it. The batch stays open until the
// function returns, so the fields are set before creation can act on m_PlayOnAwake. A lifetime of
// 10 seconds keeps particles from dying during the short runs, unless a test shortens it.
eng::ParticleSystem& MakeEffect(eng::World& world, const char* name = "FX", eng::Object* parent = nullptr) {
  eng::World::CreationBatch batch(world);
  auto& ps = world.CreateObject(name, parent).AddComponent<eng::ParticleSystem>();
  ps.m_PlayOnAwake = false;
  ps.m_RateOverTime = 0;
  ps.m_StartLifetime = 10;
  return ps;
}

// One row: the emission settings, how many seconds to simulate, and the number of particles that
// must be alive at the end.
struct EmissionCase {
  float rate;
  int burst;
  bool looping;
  float duration;
  float seconds;
  std::size_t expected;
};
class ParticleEmission : public ::testing::TestWithParam<EmissionCase> {};

TEST_P(ParticleEmission, CountFollowsRateBurstAndDuration) {
  const EmissionCase& c = GetParam();
  eng::World world;
  auto& ps = MakeEffect(world);
  ps.m_RateOverTime = c.rate;
  ps.m_BurstCount = c.burst;
  ps.m_Looping = c.looping;
  ps.m_Duration = c.duration;
  // Far above every expected count, so the cap never decides a result.
  ps.m_MaxParticles = 1000;
  ps.Play();
  // Adding a half rounds to the nearest step. 2.5 / 0.05 should be 50, but in floating point it
  // may come out slightly lower and would then be cut to 49.
  const int steps = static_cast<int>(c.seconds / 0.05f + 0.5f);
  for (int i = 0; i < steps; ++i) ps.Simulate(0.05f);
  EXPECT_EQ(ps.ParticleCount(), c.expected);
}

// At 10 a second, half a second of emission gives 5 however long the run goes on. With a cycle of
// 1 second, bursts of 3 fall at 0, 1 and 2 seconds, which makes 9 after 2.5 seconds.
INSTANTIATE_TEST_SUITE_P(Table, ParticleEmission,
                         ::testing::Values(EmissionCase{10, 0, true, 5, 1, 10},     // 10 a second
                                           EmissionCase{10, 0, false, 0.5f, 2, 5},  // stops after its duration
                                           EmissionCase{0, 12, false, 1, 0.05f, 12},
                                           EmissionCase{0, 3, true, 1, 2.5f, 9},    // a burst per cycle
                                           EmissionCase{7, 0, true, 5, 0.1f, 0}));  // 0.7 carried over, not rounded up

TEST(ParticleSystem, MaxParticlesCapsEmissionAndDeadOnesGo) {
  eng::World world;
  auto& ps = MakeEffect(world);
  ps.m_MaxParticles = 20;
  ps.m_StartLifetime = 1;
  ps.Emit(50);
  EXPECT_EQ(ps.ParticleCount(), 20u);
  // With a lifetime of 1 the longest possible is 1.2 seconds, so 1.3 is enough for all of them.
  ps.Simulate(1.3f);  // lifetimes vary by at most a fifth
  EXPECT_EQ(ps.ParticleCount(), 0u);
}

TEST(ParticleSystem, StopEndsEmissionAndClearRemovesParticles) {
  eng::World world;
  auto& ps = MakeEffect(world);
  ps.m_RateOverTime = 20;
  ps.Play();
  ps.Simulate(0.5f);
  ps.Stop();
  // Taken after Stop. Even the shortest lifetime, 8 seconds, outlasts the next half second, so any
  // change in the count would be new emission.
  const std::size_t n = ps.ParticleCount();
  EXPECT_GT(n, 0u);
  ps.Simulate(0.5f);
  EXPECT_EQ(ps.ParticleCount(), n);
  EXPECT_TRUE(ps.IsAlive());
  // With true, Stop also removes the living particles, and the effect no longer counts as alive.
  ps.Stop(true);
  EXPECT_FALSE(ps.IsAlive());
}

TEST(ParticleSystem, SizeOverLifetimeUsesTheCurveAndMultiplier) {
  eng::World world;
  auto& ps = MakeEffect(world);
  ps.m_StartSize = 1;
  ps.SetStartLifetime(2);
  ps.SetSizeOverLifetime(eng::Curve::Linear(), 4.f);
  ps.Emit(1);
  ps.Simulate(1.f);
  std::vector<eng::ParticleSystem::Sprite> sprites;
  ps.CollectSprites(sprites);
  ASSERT_EQ(sprites.size(), 1u);
  // The real lifetime varies around 2, so it is read back from the particle. The linear curve
  // returns the fraction of life passed: with a lifetime of 2 and a start size of 1, the size
  // after one second is 1 * 0.5 * 4 = 2.
  const float life = 1.f / ps.Particles()[0].lifetime;
  EXPECT_NEAR(sprites[0].size, ps.Particles()[0].startSize * life * 4.f, 1e-4f);
}

TEST(ParticleSystem, LocalParticlesFollowAMovingParentWorldOnesStay) {
  eng::World world;
  eng::Object& carrier = world.CreateObject("Carrier");
  auto& trail = MakeEffect(world, "Trail", &carrier);
  auto& smoke = MakeEffect(world, "Smoke", &carrier);
  // Only the trail is switched to local space; the smoke keeps the default.
  trail.m_WorldSpace = false;
  trail.m_StartSpeed = smoke.m_StartSpeed = 0;
  // With no speed and no radius the particles start exactly at the emitter, so any offset below
  // comes from moving the parent.
  trail.m_ShapeRadius = smoke.m_ShapeRadius = 0;
  trail.Emit(1);
  smoke.Emit(1);
  carrier.GetTransform().SetPosition({10, 0, 0});
  std::vector<eng::ParticleSystem::Sprite> a, b;
  trail.CollectSprites(a);
  smoke.CollectSprites(b);
  EXPECT_NEAR(a[0].position.x, 10.f, 1e-4f);
  EXPECT_NEAR(b[0].position.x, 0.f, 1e-4f);
}

TEST(ParticleSystem, DestroyWhenDoneRemovesTheObjectAfterTheLastParticle) {
  eng::World world;
  eng::ParticleSystem* ps = nullptr;
  {
    eng::World::CreationBatch batch(world);
    ps = &world.CreateObject("Burst").AddComponent<eng::ParticleSystem>();
    ps->m_Looping = false;
    ps->m_Duration = 0.1f;
    ps->m_RateOverTime = 0;
    ps->m_BurstCount = 5;
    ps->m_StartLifetime = 0.3f;
    ps->m_DestroyWhenDone = true;
  }
  // The reference turns empty when the object is destroyed. The raw pointer does not, so it is not
  // used after the loop.
  eng::Ref<eng::Object> obj(&ps->GetObject());
  world.Frame(0.05f);
  EXPECT_GT(ps->ParticleCount(), 0u) << "plays by itself when created";
  // At most 20 frames, or one second. The particles live 0.36 seconds at the longest, so the loop
  // normally ends early.
  for (int i = 0; i < 20 && obj; ++i) world.Frame(0.05f);
  EXPECT_FALSE(obj) << "gone once its particles died";
}

TEST(ParticleSystem, EffectsDoNotDrawFromTheGamesRandomSequence) {
  // Both worlds start from the same seed. If Emit drew from the world's generator, the next value
  // of a would differ from that of b.
  eng::World a(5), b(5);
  auto& ps = MakeEffect(a);
  ps.Emit(100);
  EXPECT_EQ(a.GetRandom().Value(), b.GetRandom().Value());
}

}  // namespace
