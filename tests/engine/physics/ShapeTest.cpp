/*
 * Checks shape overlaps, ray casts against volumes in a world, and a grid that finds boxes. The
 * overlap table asks about each pair in both orders. The ray table casts straight at one chosen
 * volume of a shared scene, so the three volumes can sit in the same place without hiding one
 * another. The grid test inserts, moves and removes random boxes and then compares its answers
 * with a plain scan over the same boxes.
 */
#include <cmath>
#include <optional>
#include <random>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/physics/BoxVolume.h"
#include "engine/physics/BroadphaseGrid.h"
#include "engine/physics/CapsuleVolume.h"
#include "engine/physics/SphereVolume.h"
#include "engine/physics/WorldShape.h"

namespace eng::test {
namespace {

const std::array<glm::vec3, 3> kAxes{glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)};

// Rotates the unit axes by one quaternion, so they stay unit length and at right angles. At 45
// degrees the x axis becomes about (0.707, 0, -0.707).
std::array<glm::vec3, 3> TurnedAboutY(float degrees) {
  glm::quat q = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
  return {q * kAxes[0], q * kAxes[1], q * kAxes[2]};
}

TEST(WorldShape, Overlaps) {
  // The vector holds half extents, so this box runs from -1 to 1 on each axis. The corner cases
  // depend on it: from (1.5, 1.5, 1.5) to the corner (1, 1, 1) is 0.866, which a radius of 0.8
  // misses and 0.9 reaches.
  WorldShape unitBox = WorldShape::Box({0, 0, 0}, kAxes, glm::vec3(1));
  // The numbers sit close to the limit on purpose. The crossed capsules have cores 0.3 apart
  // against radii adding up to 0.4. The turned box reaches 1.414 along x and z, past the other
  // box's near edge at 1.2, so the bounds overlap. Along the diagonal, though, its face is at 1
  // and the other's corner at 1.697, so the boxes stay apart.
  struct Case {
    const char* name;
    WorldShape a, b;
    bool overlap;
  } cases[] = {
      {"spheres apart", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2.01f, 0, 0}, 1), false},
      {"spheres touching", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2, 0, 0}, 1), true},
      {"sphere beside a capsule's core", WorldShape::Sphere({1.4f, 1, 0}, 0.5f),
       WorldShape::Capsule({0, 0, 0}, {0, 2, 0}, 1), true},
      {"sphere beyond a capsule's end", WorldShape::Sphere({0, 3.6f, 0}, 0.5f),
       WorldShape::Capsule({0, 0, 0}, {0, 2, 0}, 1), false},
      {"crossed capsules", WorldShape::Capsule({-2, 0, 0}, {2, 0, 0}, 0.2f), WorldShape::Capsule({0, -2, 0.3f}, {0, 2, 0.3f}, 0.2f),
       true},
      {"parallel capsules apart", WorldShape::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f), WorldShape::Capsule({1.1f, 0, 0}, {1.1f, 2, 0}, 0.5f),
       false},
      {"sphere at a box corner, outside", WorldShape::Sphere({1.5f, 1.5f, 1.5f}, 0.8f), unitBox, false},
      {"sphere at a box corner, touching", WorldShape::Sphere({1.5f, 1.5f, 1.5f}, 0.9f), unitBox, true},
      {"capsule lying across the top of a box", WorldShape::Capsule({-5, 1.3f, 0}, {5, 1.3f, 0}, 0.31f), unitBox, true},
      {"capsule standing beside a box face", WorldShape::Capsule({0, 3, 1.8f}, {0, -3, 1.8f}, 0.7f), unitBox, false},
      {"boxes side by side", unitBox, WorldShape::Box({2.01f, 0, 0}, kAxes, glm::vec3(1)), false},
      {"turned boxes whose bounds overlap but which do not", WorldShape::Box({0, 0, 0}, TurnedAboutY(45), glm::vec3(1)),
       WorldShape::Box({2.2f, 0, 2.2f}, TurnedAboutY(0), glm::vec3(1)), false},
      {"turned box corner inside another box", WorldShape::Box({0, 0, 0}, TurnedAboutY(45), glm::vec3(1)),
       WorldShape::Box({2.3f, 0, 0}, kAxes, glm::vec3(1)), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a.Overlaps(c.b), c.overlap);
    // The reverse order must agree, because a caller may hold the two shapes either way round.
    EXPECT_EQ(c.b.Overlaps(c.a), c.overlap);
    if (c.overlap) {
      // Bounds that miss a real overlap would make a coarse bounds test drop the pair. The
      // opposite is not asked, since the turned boxes have overlapping bounds and no contact.
      EXPECT_TRUE(c.a.Bounds().Overlaps(c.b.Bounds()));
    }
  }
}

// A world with one volume of each kind, to cast rays at the components themselves.
struct RayScene {
  World world;
  SphereVolume* sphere;
  BoxVolume* box;
  CapsuleVolume* capsule;
  RayScene() {
    Object& s = world.CreateObject("Sphere");
    s.GetTransform().SetPosition({0, 0, 10});
    sphere = &s.AddComponent<SphereVolume>();
    sphere->m_Radius = 1;
    Object& b = world.CreateObject("Box");
    b.GetTransform().SetPosition({0, 0, 10});
    b.GetTransform().SetLocalEulerAngles({0, 45, 0});
    b.GetTransform().SetLocalScale({2, 1, 2});
    box = &b.AddComponent<BoxVolume>();  // 2 x 1 x 2 after scale, turned
    Object& c = world.CreateObject("Capsule");
    c.GetTransform().SetPosition({0, 0, 10});
    capsule = &c.AddComponent<CapsuleVolume>();
    capsule->m_Axis = 0;  // lying along x
    capsule->m_Radius = 0.5f;
    // The height includes the round caps, so the capsule ends at x = -2 and 2 and its core runs
    // from -1.5 to 1.5. A ray from x = -10 along the axis therefore meets it after 8.
    capsule->m_Height = 4;
  }
};

TEST(TriggerVolumeRaycast, AgainstOneVolume) {
  RayScene s;
  struct Case {
    const char* name;
    int volume;  // 0 sphere, 1 box, 2 capsule
    Ray ray;
    float maxDistance;
    // No value means the ray must miss. The turned box points a corner at the ray, 1.414 nearer
    // than its centre, so it is hit at about 8.586; a ray at x = 1.45 passes just outside that
    // corner.
    std::optional<float> distance;
  } cases[] = {
      {"sphere, head on", 0, {{0, 0, 0}, {0, 0, 1}}, 100, 9.f},
      {"sphere, direction not normalised", 0, {{0, 0, 0}, {0, 0, 5}}, 100, 9.f},
      {"sphere, beyond the distance", 0, {{0, 0, 0}, {0, 0, 1}}, 8.9f, std::nullopt},
      {"sphere, passing beside", 0, {{1.01f, 0, 0}, {0, 0, 1}}, 100, std::nullopt},
      {"sphere, pointing away", 0, {{0, 0, 0}, {0, 0, -1}}, 100, std::nullopt},
      {"sphere, from inside", 0, {{0, 0, 10}, {1, 0, 0}}, 100, 0.f},
      {"turned box hits its corner", 1, {{0, 0, 0}, {0, 0, 1}}, 100, 10 - std::sqrt(2.f)},
      {"turned box, from above", 1, {{0, 5, 10}, {0, -1, 0}}, 100, 4.5f},
      {"turned box, missing past its corner", 1, {{1.45f, 0, 0}, {0, 0, 1}}, 100, std::nullopt},
      {"capsule along its axis meets the cap", 2, {{-10, 0, 10}, {1, 0, 0}}, 100, 8.f},
      {"capsule across its core", 2, {{1, 0, 0}, {0, 0, 1}}, 100, 9.5f},
      {"capsule beside its cap", 2, {{2.2f, 0, 0}, {0, 0, 1}}, 100, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TriggerVolume* volumes[] = {s.sphere, s.box, s.capsule};
    auto hit = volumes[c.volume]->Raycast(c.ray, c.maxDistance);
    // Stops here on a mismatch, because the checks below read both optionals once there is a hit.
    ASSERT_EQ(hit.has_value(), c.distance.has_value());
    if (hit) {
      EXPECT_NEAR(hit->distance, *c.distance, 1e-4f);
      glm::vec3 dir = glm::normalize(c.ray.direction);
      // Distance is in world units along the normalised direction, so a direction of length 5
      // still gives 9 and not 1.8.
      EXPECT_NEAR(glm::length(hit->point - (c.ray.origin + dir * hit->distance)), 0, 1e-4f);
    }
  }
}

TEST(TriggerVolumeRaycast, MissesWhileDisabledOrInactive) {
  RayScene s;
  Ray ray{{0, 0, 0}, {0, 0, 1}};
  s.sphere->SetEnabled(false);
  EXPECT_FALSE(s.sphere->Raycast(ray, 100));
  s.sphere->SetEnabled(true);
  // The component is enabled again first, so this miss can come only from the inactive object.
  s.sphere->GetObject().SetActive(false);
  EXPECT_FALSE(s.sphere->Raycast(ray, 100));
  s.sphere->GetObject().SetActive(true);
  EXPECT_TRUE(s.sphere->Raycast(ray, 100));
}

TEST(BroadphaseGrid, FindsExactlyWhatABruteForceScanFinds) {
  // A fixed seed repeats the same boxes on each run, so a failing query number can be reproduced.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-60, 60), size(0.1f, 6), huge(0.1f, 80);
  BroadphaseGrid grid(4);
  std::vector<Aabb> boxes;
  std::vector<int> slots;
  // Sizes are half extents, so a big box can be up to 160 wide. Heights are squeezed to within 6
  // of zero, which keeps the boxes in a flat layer where overlaps are common.
  auto randomBox = [&](bool big) {
    glm::vec3 c(pos(rng), pos(rng) * 0.1f, pos(rng));
    glm::vec3 h(big ? huge(rng) : size(rng), size(rng), big ? huge(rng) : size(rng));
    return Aabb{c - h, c + h};
  };
  for (int i = 0; i < 400; ++i) {
    boxes.push_back(randomBox(i % 40 == 0));
    // Slot i belongs to box i; the later loops rely on the two vectors staying in step.
    slots.push_back(grid.Insert(nullptr, boxes.back()));
  }
  // Move some, remove some, then compare queries against a plain scan.
  for (int i = 0; i < 400; i += 3) {
    boxes[static_cast<std::size_t>(i)] = randomBox(i % 30 == 0);
    grid.Update(slots[static_cast<std::size_t>(i)], boxes[static_cast<std::size_t>(i)]);
  }
  std::vector<bool> removed(400, false);
  for (int i = 0; i < 400; i += 7) {
    grid.Remove(slots[static_cast<std::size_t>(i)]);
    // A removed box is flagged and not erased, which keeps the indices matched to the slots.
    removed[static_cast<std::size_t>(i)] = true;
  }
  for (int q = 0; q < 200; ++q) {
    Aabb query = randomBox(q % 20 == 0);
    std::vector<int> found;
    grid.Query(query, found);
    // Sorting makes the result order irrelevant, but a slot reported twice still fails the
    // comparison.
    std::sort(found.begin(), found.end());
    std::vector<int> expected;
    for (int i = 0; i < 400; ++i)
      if (!removed[static_cast<std::size_t>(i)] && boxes[static_cast<std::size_t>(i)].Overlaps(query))
        expected.push_back(slots[static_cast<std::size_t>(i)]);
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(found, expected) << "query " << q;
  }
}

}  // namespace
}  // namespace eng::test
