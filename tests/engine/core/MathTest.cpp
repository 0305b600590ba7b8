/*
 * Pins down the numeric conventions of the core helpers: rounding, curves, random ranges,
 * rotations, nested transforms, frame time and layers. Tables of inputs go to pure functions where
 * possible, while the transform and time tests depend on call order, since a World hierarchy and a
 * Time clock carry state from call to call. Angles are in degrees, +Z is forward, +X is right and
 * +Y is up.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Curve.h"
#include "engine/core/Layers.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace eng::test {
namespace {

// Only exact ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.5001 already
// gives 3. 1e9 + 0.5 is exact in a double, so it is a true tie too.
TEST(Math, RoundHalfToEven) {
  const std::pair<double, std::int64_t> cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
      {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7.0, 7}, {1e9 + 0.5, 1000000000},
  };
  for (auto [in, out] : cases) EXPECT_EQ(RoundHalfEven(in), out) << in;
}

TEST(Math, CurvePresetsAndClamping) {
  struct Case {
    const char* preset;
    float t, expected;
  };
  // easeInOut at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625, and arc at 0.25 fits 4t(1 - t) =
  // 0.75. The linear rows at -1 and 2 show the input held to 0..1.
  const Case cases[] = {
      {"linear", 0.25f, 0.25f},   {"linear", -1.f, 0.f},      {"linear", 2.f, 1.f},
      {"easeIn", 0.5f, 0.25f},    {"easeOut", 0.5f, 0.75f},   {"easeInOut", 0.5f, 0.5f},
      {"easeInOut", 0.25f, 0.15625f}, {"arc", 0.25f, 0.75f},  {"arc", 0.5f, 1.f},
      {"arc", 1.f, 0.f},          {"pulse", 0.3f, 1.f},       {"pulse", 1.5f, 0.f},
      {"constant", 0.7f, 1.f},
  };
  for (const Case& c : cases) {
    auto curve = Curve::Preset(c.preset);
    ASSERT_TRUE(curve) << c.preset;
    EXPECT_NEAR(curve->Evaluate(c.t), c.expected, 1e-5) << c.preset << " at " << c.t;
  }
  EXPECT_FALSE(Curve::Preset("bouncy"));
}

TEST(Math, CurveHermiteBetweenUnevenKeys) {
  // Value 0 to 10 over two seconds with flat ends: the midpoint is halfway, the quarter follows
  // the Hermite basis (3s^2 - 2s^3).
  Curve c({{2, 0, 0, 0}, {4, 10, 0, 0}, {0, 5, 0, 0}});  // keys out of order are sorted
  // Sorted, the keys lie at 0, 2 and 4, so -3 takes the first key's value 5. At 2.5, s = 0.5 / 2 =
  // 0.25 and the result is 1.5625.
  EXPECT_FLOAT_EQ(c.Evaluate(-3), 5);
  EXPECT_FLOAT_EQ(c.Evaluate(3), 5);
  EXPECT_NEAR(c.Evaluate(2.5f), 10 * (3 * 0.0625f - 2 * 0.015625f), 1e-5);
  EXPECT_FLOAT_EQ(c.Evaluate(9), 10);
  EXPECT_FLOAT_EQ(Curve().Evaluate(0.5f), 0);
}

TEST(Math, RandomRangesAndSeeding) {
  Random r(42);
  double sum = 0;
  std::map<int, int> ints;
  for (int i = 0; i < 200000; ++i) {
    float f = r.Range(0.f, 1.f);
    ASSERT_GE(f, 0.f);
    ASSERT_LE(f, 1.f);
    sum += f;
    // The whole-number range leaves out its upper end, so only 3, 4 and 5 may come up; the float
    // range may return its upper end.
    int n = r.Range(3, 6);
    ASSERT_GE(n, 3);
    ASSERT_LT(n, 6);
    ++ints[n];
    ASSERT_LT(r.Chance(), 1.f);
  }
  EXPECT_NEAR(sum / 200000, 0.5, 0.01);
  EXPECT_FLOAT_EQ(r.Range(2.f, 2.f), 2.f);
  EXPECT_EQ(ints.size(), 3u);
  for (auto [v, count] : ints) EXPECT_NEAR(count, 200000 / 3, 2000) << v;
  EXPECT_EQ(r.Range(5, 5), 5);
  Random a(7), b(7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
}

TEST(Math, EulerAnglesRoundTripAndAxes) {
  const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {10, 200, 350}, {0, 90, 0}, {89, 10, 0}};
  for (auto e : cases) {
    glm::quat q = QuatFromEuler(e);
    glm::quat back = QuatFromEuler(EulerFromQuat(q));
    // q and -q are the same rotation, hence the absolute value; angles are not compared because
    // several triples can describe one rotation.
    EXPECT_GT(std::abs(glm::dot(q, back)), 0.9999f) << e.x << "," << e.y << "," << e.z;
  }
  glm::vec3 turned = QuatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1);
  EXPECT_NEAR(turned.x, 1, 1e-5) << "a positive yaw turns forward towards the right";
  EXPECT_NEAR(RotateAroundY({0, 0, 1}, 90).x, 1, 1e-5);
  EXPECT_NEAR(SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90, 1e-3);
  EXPECT_NEAR(SignedAngle({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -90, 1e-3);
  glm::quat look = LookRotation({1, 0, 0});
  EXPECT_NEAR((look * glm::vec3(0, 0, 1)).x, 1, 1e-5);
  EXPECT_NEAR((look * glm::vec3(0, 1, 0)).y, 1, 1e-5);
}

TEST(Math, TransformsComposeThroughParents) {
  World world;
  Object& parent = world.CreateObject("P");
  Object& child = world.CreateObject("C", &parent);
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  child.GetTransform().SetLocalPosition({0, 0, 1});
  glm::vec3 p = child.GetTransform().Position();
  // Local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and moved by 10, giving
  // x = 12.
  EXPECT_NEAR(p.x, 12, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  EXPECT_NEAR(child.GetTransform().Forward().x, 1, 1e-4);
  child.GetTransform().SetPosition({10, 0, 4});
  // The world offset (0, 0, 4) turned back by 90 degrees is (-4, 0, 0), and halving it for the
  // scale gives -2.
  EXPECT_NEAR(child.GetTransform().LocalPosition().x, -2, 1e-4);
  EXPECT_NEAR(child.GetTransform().InverseTransformPoint({10, 0, 4}).x, 0, 1e-4);
  parent.GetTransform().SetPosition({0, 0, 0});  // moving the parent moves the cached child
  EXPECT_NEAR(child.GetTransform().Position().z, 4, 1e-4);
}

TEST(Math, FrameTimeFixedStepsAndCap) {
  struct Case {
    float dt;
    int frames;
    int expectedSteps;
  };
  // 0.02 s steps; at most five a frame, so a five-second frame runs five and drops the rest.
  const Case cases[] = {{0.02f, 50, 50}, {1.f / 60, 60, 50}, {0.05f, 20, 50}, {5.f, 1, 5}};
  for (const Case& c : cases) {
    Time t;
    int steps = 0;
    for (int i = 0; i < c.frames; ++i) {
      t.BeginFrame(c.dt);
      steps += t.TakeFixedSteps(5);
    }
    // A dt such as 1/60 is inexact in a float, so the count may be off by one.
    EXPECT_NEAR(steps, c.expectedSteps, 1) << c.dt;
  }
  Time t;
  t.BeginFrame(5.f);
  EXPECT_FLOAT_EQ(t.Delta(), 1.f) << "frames are capped at one second";
  t.SetMaxDelta(0.1f);
  EXPECT_FLOAT_EQ(t.MaxDelta(), 1.f) << "the cap never goes below one second";
  t.SetScale(0);
  t.BeginFrame(0.5f);
  EXPECT_FLOAT_EQ(t.Delta(), 0.f);
  EXPECT_FLOAT_EQ(t.UnscaledDelta(), 0.5f);
}

TEST(Math, LayersByName) {
  for (const char* name : {"Default", "Grindable", "Currency", "NeedCurrency", "CollectCurrency", "Trigger", "Upgrade", "Circle"})
    EXPECT_GE(Layers::ByName(name), 0) << name;
  EXPECT_EQ(Layers::ByName("Default"), 0);
  EXPECT_EQ(Layers::ByName("Nope"), -1);
  int custom = Layers::Define("TestLayer");
  EXPECT_EQ(Layers::ByName("TestLayer"), custom);
  EXPECT_EQ(Layers::NameOf(custom), "TestLayer");
  // Default is layer 0, so its bit is 1 << 0 = 1; the unknown name adds no bit.
  EXPECT_EQ(Layers::Mask({"Default", "Nope"}), 1u);
}

}  // namespace
}  // namespace eng::test
