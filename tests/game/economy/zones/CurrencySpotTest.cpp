/*
 * Drives a CurrencySpot through its cycle in a simulated world: a first batch of units on a ring,
 * a wait once a single unit is left, an asteroid that falls, and a new batch scattered where it
 * lands. The fixture puts one bubble of radius 5 at the origin, so a test chooses covered or open
 * ground by the position it gives to MakeSpot. It then takes units with Take, lets time pass with
 * Frame or RunSeconds, and reads the state back. The times in the tests are counted against the
 * short durations set in MakeSpot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/World.h"
#include "game/world/bubbles/IOxygenArea.h"
#include "game/economy/zones/CurrencySpot.h"
#include "tests/game/economy/needs/NeedTestSupport.h"

namespace game {
namespace {

using State = CurrencySpot::State;

// Bubbles as plain circles on the ground.
class FakeBubbles : public eng::Component, public IOxygenArea {
 public:
  struct Bubble {
    glm::vec2 centre;
    float radius;
  };
  std::vector<Bubble> m_Bubbles;
  // Height plays no part: x and z are compared with the circle, and the margin widens it. The edge
  // itself counts as inside. With the fixture's bubble, (3, 0, 0) is inside and (12, 0, 0) is
  // outside.
  bool IsPositionInside(const glm::vec3& _Position, float _Margin) const override {
    return std::any_of(m_Bubbles.begin(), m_Bubbles.end(), [&](const Bubble& b) {
      return glm::distance(glm::vec2(_Position.x, _Position.z), b.centre) <= b.radius + _Margin;
    });
  }
  float GetFogOffset() const override { return 0; }
};

class CurrencySpotTest : public testing_support::NeedTest {
 protected:
  CurrencySpotTest() {
    Open();
    bubbles = &world.CreateObject("Bubbles").AddComponent<FakeBubbles>();
    bubbles->m_Bubbles.push_back({{0, 0}, 5});
    eng::DataErrors errors;
    asteroid = library.AddTemplate("test_asteroid", R"({"name": "Asteroid"})", errors);
  }

  CurrencySpot& MakeSpot(glm::vec3 position, int count = 4) {
    eng::World::CreationBatch batch(world);
    eng::Object& object = world.CreateObject("Spot");
    object.GetTransform().SetPosition(position);
    auto& spot = object.AddComponent<CurrencySpot>();
    spot.m_AsteroidTemplate = asteroid;
    spot.m_CurrencyData = metal;
    // With these values a refill takes 3 s of waiting, 1 s of falling and 0.5 s of scattering, 4.5
    // s in all. Changing one of them means changing the RunSeconds calls in the tests as well.
    spot.m_AsteroidDuration = 1;
    spot.m_CurrencyDuration = 0.5f;
    spot.m_CurrencyHeight = 2;
    spot.m_RadiusRange = {1, 2};
    spot.m_WaitingDuration = 3;
    spot.m_Count = count;
    return spot;
  }
  // Units of the current batch that are still lying there.
  static std::vector<Currency*> Lying(const CurrencySpot& spot) {
    std::vector<Currency*> out;
    // A reference goes empty when its unit is destroyed, so it is resolved before the unit is
    // asked whether it was collected.
    for (const auto& ref : spot.GetCurrencies())
      if (Currency* unit = ref.Get(); unit && !unit->IsCollected()) out.push_back(unit);
    return out;
  }
  // The tests read the spot's state straight after this, with no frame in between, so the spot has
  // to notice the loss within these two calls.
  static void Take(Currency& unit) {
    unit.Collect();
    unit.Destroy();
  }
  // Every unit lies on the ring, evenly spaced around the spot.
  static void ExpectRing(const CurrencySpot& spot, int count) {
    const glm::vec3 centre = spot.GetTransform().Position();
    std::vector<float> angles;
    for (const auto& ref : spot.GetCurrencies()) {
      // An ASSERT leaves this helper only; the test that called it goes on.
      ASSERT_TRUE(ref);
      const glm::vec3 offset = ref->GetTransform().Position() - centre;
      EXPECT_NEAR(offset.y, 0, 1e-4);
      const float d = glm::length(offset);
      // The bounds are the m_RadiusRange of 1 to 2 from MakeSpot, with a little room for rounding.
      EXPECT_GE(d, 1 - 1e-4);
      EXPECT_LE(d, 2 + 1e-4);
      angles.push_back(std::atan2(offset.z, offset.x));
    }
    ASSERT_EQ(static_cast<int>(angles.size()), count);
    const float step = 2 * static_cast<float>(M_PI) / count;
    for (int i = 1; i < count; ++i) {
      // The remainder folds the difference into -pi to pi, so a step across the seam of atan2 is
      // measured correctly. From 135 to -135 degrees the raw difference is -270, which becomes 90,
      // the step for four units. The absolute value lets the ring run either way round.
      const float gap = std::remainder(angles[i] - angles[i - 1], 2 * static_cast<float>(M_PI));
      EXPECT_NEAR(std::abs(gap), step, 1e-3) << i;
    }
  }

  FakeBubbles* bubbles = nullptr;
  const eng::Template* asteroid = nullptr;
};

TEST_F(CurrencySpotTest, ASpotOutsideTheBubblesLaysItsFirstBatchAtOnce) {
  CurrencySpot& spot = MakeSpot({12, 0, 0});
  Frame();
  EXPECT_EQ(spot.GetState(), State::GENERATED);
  ExpectRing(spot, 4);

  CurrencySpot& covered = MakeSpot({3, 0, 0});
  Frame();
  EXPECT_EQ(covered.GetState(), State::NOTHING);
  EXPECT_TRUE(covered.GetCurrencies().empty());
}

TEST_F(CurrencySpotTest, TakingAllButOneBringsAnAsteroidThatScattersANewBatch) {
  CurrencySpot& spot = MakeSpot({12, 0, 0});
  Frame();
  std::vector<Currency*> units = Lying(spot);
  Take(*units[0]);
  Take(*units[1]);
  // Two of four units are still there, which is not yet few enough. The third one taken leaves a
  // single unit and starts the wait.
  EXPECT_EQ(spot.GetState(), State::GENERATED);
  Take(*units[2]);
  EXPECT_EQ(spot.GetState(), State::WAITING);
  eng::Ref<Currency> last(units[3]);

  // 2.9 s stops just short of the 3 s wait, and the next 0.2 s carry the spot past it.
  RunSeconds(2.9f);
  EXPECT_EQ(spot.GetState(), State::WAITING);
  RunSeconds(0.2f);
  EXPECT_EQ(spot.GetState(), State::GENERATING);
  ASSERT_NE(spot.GetAsteroid(), nullptr);
  // It falls on the straight line from 20 up and 5 aside down to the spot.
  const glm::vec3 at = spot.GetAsteroid()->GetTransform().Position();
  // At most a tenth of a second or so of the one-second fall has gone by, so the asteroid is still
  // near its starting height.
  EXPECT_GT(at.y, 15);
  // Height and sideways distance shrink in the same proportion on a straight line: at a height of
  // 16 the asteroid is 4 aside, and both quotients are 0.8.
  EXPECT_NEAR(at.y / 20, glm::length(glm::vec2(at.x - 12, at.z)) / 5, 1e-3);

  RunSeconds(1.05f);  // landed
  EXPECT_EQ(spot.GetAsteroid(), nullptr);
  EXPECT_EQ(spot.GetState(), State::GENERATED);
  EXPECT_EQ(spot.GetCollectedCount(), 0);
  EXPECT_EQ(Lying(spot).size(), 4u);
  // Roughly halfway through the 0.5 s scatter, when the arc is high. The 0.3 s that follow bring
  // the units down onto the ring.
  RunSeconds(0.25f);
  bool raised = false;
  for (Currency* unit : Lying(spot)) raised |= unit->GetTransform().Position().y > 0.5f;
  EXPECT_TRUE(raised) << "units arc up while they scatter";
  RunSeconds(0.3f);
  ExpectRing(spot, 4);
  EXPECT_TRUE(last) << "the unit left from the first batch stays";

  // It still counts towards the batch on the ground.
  Take(*last);
  EXPECT_EQ(spot.GetCollectedCount(), 1);
}

TEST_F(CurrencySpotTest, ASpotOfOneUnitIsNeverRefilled) {
  CurrencySpot& spot = MakeSpot({12, 0, 0}, 1);
  Frame();
  Take(*Lying(spot)[0]);
  // Longer than a whole refill of 4.5 s. Taking the only unit leaves none rather than one, so the
  // wait never starts.
  RunSeconds(5);
  EXPECT_EQ(spot.GetState(), State::GENERATED);
  EXPECT_TRUE(Lying(spot).empty());
}

TEST_F(CurrencySpotTest, ABubbleThatCoversAWaitingSpotEndsItForGood) {
  CurrencySpot& spot = MakeSpot({12, 0, 0}, 2);
  Frame();
  Take(*Lying(spot)[0]);
  EXPECT_EQ(spot.GetState(), State::WAITING);
  // The new bubble is centred on the spot and appears during the wait. Once the wait is over the
  // spot gives up, and removing the bubble does not revive it.
  bubbles->m_Bubbles.push_back({{12, 0}, 3});
  RunSeconds(3.2f);
  EXPECT_EQ(spot.GetState(), State::NOTHING);
  bubbles->m_Bubbles.pop_back();
  RunSeconds(5);
  EXPECT_EQ(spot.GetState(), State::NOTHING);
  EXPECT_EQ(spot.GetAsteroid(), nullptr);
}

TEST_F(CurrencySpotTest, LeftoversTakenWhileTheAsteroidFallsDoNotSendAnother) {
  CurrencySpot& spot = MakeSpot({12, 0, 0}, 2);
  Frame();
  std::vector<Currency*> units = Lying(spot);
  Take(*units[0]);
  // The wait is over and the asteroid is in the air, so the unit taken next belongs to the old
  // batch and must not disturb the fall.
  RunSeconds(3.1f);
  ASSERT_EQ(spot.GetState(), State::GENERATING);
  Take(*units[1]);
  EXPECT_EQ(spot.GetState(), State::GENERATING);
  RunSeconds(1.1f);
  EXPECT_EQ(spot.GetState(), State::GENERATED);
  EXPECT_EQ(Lying(spot).size(), 2u);
}

TEST_F(CurrencySpotTest, ASpotWithoutUnitsToLayStaysEmpty) {
  CurrencySpot& spot = MakeSpot({12, 0, 0}, 0);
  Frame();
  EXPECT_EQ(spot.GetState(), State::NOTHING);
  EXPECT_TRUE(spot.GetCurrencies().empty());
}

}  // namespace
}  // namespace game
