// The farewell ring: one figure per worker round the spaceship, spaced by the level's angle, each
// walking up to the ship and cheering there.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "game/world/level/Level.h"
#include "game/world/workers/Revivable_Worker.h"
#include "game/world/workers/WorkerEnding.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game::testing_support {
namespace {

// The constructor builds a planet whose level holds the ending's template, angle and distance, a
// ship as the ring's centre, and two workers. The test then spawns the figures through the level
// and checks them by position and state: first on the ring, then during the walk, then after
// arrival.
class WorkerEndingTest : public GameTest {
 protected:
  WorkerEndingTest() {
    eng::DataErrors errors;
    ending = library.AddTemplate("worker_ending", R"({"name": "Figure", "components": [
        {"type": "WorkerEnding", "m_Speed": 2, "m_SpaceshipDistance": 3}]})", errors);
    // An EXPECT, since gtest's fatal ASSERT macros cannot be used in a constructor.
    EXPECT_EQ(errors.Count(), 0u);
    eng::World::CreationBatch batch(world);
    eng::Object& planet = world.CreateObject("Planet");
    level = &planet.AddComponent<Level>();
    level->m_WorkerEnding = ending;
    level->m_WorkerEndingAngle = 20;
    level->m_WorkerEndingDistance = 10;
    ship = &world.CreateObject("Ship", &planet);
    // Away from the origin, so a ring centred on the world's origin instead of the ship would fail
    // the distance check.
    ship->GetTransform().SetPosition({4, 0, 30});
    level->m_SpaceshipTr.Reset(ship);
    for (const char* name : {"Worker_A", "Worker_B"}) world.CreateObject(name, &planet).AddComponent<Revivable_Worker>();
  }
  std::vector<WorkerEnding*> Figures() const { return world.FindAll<WorkerEnding>(false); }

  eng::DataLibrary library;
  const eng::Template* ending = nullptr;
  Level* level = nullptr;
  eng::Object* ship = nullptr;
};

TEST_F(WorkerEndingTest, TwoFiguresStandAtMinusAlphaAndZeroBehindTheShipThenWalkUpAndCheer) {
  Frame();
  ASSERT_EQ(level->GetWorkerCount(), 2);
  level->CreateWorkersEnding();
  const std::vector<WorkerEnding*> figures = Figures();
  ASSERT_EQ(figures.size(), 2u);
  const glm::vec3 centre = ship->GetTransform().Position();
  // Listed in the order Figures() returns them. With the ship at (4, 0, 30), -20 degrees puts the
  // first figure near (7.42, 0, 20.60) and 0 puts the second at (4, 0, 20).
  const float expected[] = {-20.f, 0.f};
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const glm::vec3 offset = figures[i]->GetTransform().Position() - centre;
    EXPECT_NEAR(glm::length(offset), 10.f, 1e-4f);
    // The backward direction (0, 0, -1) turned by the angle about the vertical axis.
    const glm::vec3 back = glm::angleAxis(glm::radians(expected[i]), glm::vec3(0, 1, 0)) * glm::vec3(0, 0, -1);
    // Both vectors have unit length, so their dot product nears 1 only when the directions agree,
    // here within about a quarter of a degree.
    EXPECT_NEAR(glm::dot(glm::normalize(offset), back), 1.f, 1e-5f) << i;
    EXPECT_TRUE(figures[i]->IsInitialised());
    EXPECT_EQ(figures[i]->GetState(), WorkerEnding::State::GO_TO_SPACESHIP);
  }
  // 7 units to walk at 2 per second.
  Frames(60 * 3);
  // Six units are walked after 3 seconds, leaving the figure 4 from the centre, still short of its
  // stop at 3.
  EXPECT_EQ(figures[0]->GetState(), WorkerEnding::State::GO_TO_SPACESHIP);
  // The walk ends at 3.5 seconds, so this second runs past it; a figure that kept walking would
  // end 2 units from the centre and fail the check below.
  Frames(60 * 1);
  for (WorkerEnding* figure : figures) {
    EXPECT_EQ(figure->GetState(), WorkerEnding::State::HAPPY_STANCE);
    EXPECT_NEAR(glm::length(figure->GetTransform().Position() - centre), 3.f, 1e-3f) << "stops exactly at its distance";
  }
}

}  // namespace
}  // namespace game::testing_support
