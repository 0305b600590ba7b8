#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "game/map/MetaMapLayout.h"

namespace game {
namespace {

MetaMapLayout::Settings MapSettings() {
  MetaMapLayout::Settings s;
  s.planetXOffset = 4;
  s.planetNameXOffset = 6;
  s.planetZOffset = 10;
  s.cameraStartZOffset = 3;
  s.spaceshipStartZOffset = 7;
  return s;
}

struct LayoutCase {
  int level;
  int finished;        // planets lit at once
  bool justFinished;   // one planet lights up during the sequence
  int activeLinks;
  float cameraTargetZ;
};

class MetaMapLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(MetaMapLayoutTest, HoldsEightPlanetsAheadWithLinksActiveUpToTheNextPlanet) {
  const LayoutCase given = GetParam();
  const MetaMapLayout layout = MetaMapLayout::Build(given.level, MapSettings());
  LayoutCase c = given;
  c.level = std::max(1, given.level);
  ASSERT_EQ(layout.planets.size(), static_cast<std::size_t>(c.level + 8));
  ASSERT_EQ(layout.links.size(), static_cast<std::size_t>(c.level + 7));

  int finished = 0, justFinished = 0, activeLinks = 0;
  for (const auto& planet : layout.planets) {
    finished += planet.state == MetaMapLayout::PlanetState::Finished;
    justFinished += planet.state == MetaMapLayout::PlanetState::JustFinished;
    // Odd planets stand on the left, their label on the right, and the other way round.
    EXPECT_FLOAT_EQ(planet.position.x, planet.number % 2 ? -4.f : 4.f);
    EXPECT_FLOAT_EQ(planet.namePosition.x, planet.number % 2 ? 6.f : -6.f);
    EXPECT_FLOAT_EQ(planet.position.z, 10.f * static_cast<float>(planet.number));
  }
  for (std::size_t i = 0; i < layout.links.size(); ++i) {
    EXPECT_EQ(layout.links[i].from + 1, layout.links[i].to);
    // Active links form a prefix ending at the link that reaches planet L.
    EXPECT_EQ(layout.links[i].active, static_cast<int>(i) <= c.level - 2) << "link " << i;
    activeLinks += layout.links[i].active;
  }
  EXPECT_EQ(finished, c.finished);
  EXPECT_EQ(justFinished, c.justFinished ? 1 : 0);
  EXPECT_EQ(activeLinks, c.activeLinks);
  EXPECT_EQ(layout.toPlanet, c.level - 1);
  EXPECT_EQ(layout.fromPlanet, c.justFinished ? c.level - 2 : -1);
  EXPECT_FLOAT_EQ(layout.cameraTargetZ, c.cameraTargetZ);
  EXPECT_FLOAT_EQ(layout.cameraStartZ, c.cameraTargetZ + 50.f);
}

INSTANTIATE_TEST_SUITE_P(Levels, MetaMapLayoutTest,
                         ::testing::Values(LayoutCase{1, 0, false, 0, 7},    // first-time player: nothing finished
                                           LayoutCase{2, 0, true, 1, 17},
                                           LayoutCase{5, 3, true, 4, 47},
                                           LayoutCase{0, 0, false, 0, 7}),  // a bad level reads as planet 1
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

TEST(MetaMapLayout, SpaceshipStartsBehindPlanetOneOrAtTheFinishedPlanet) {
  const MetaMapLayout first = MetaMapLayout::Build(1, MapSettings());
  EXPECT_EQ(first.fromPos, glm::vec3(-4, 0, 3));  // planet 1 at z 10, 7 behind it
  EXPECT_EQ(first.toPos, glm::vec3(-4, 0, 10));

  const MetaMapLayout later = MetaMapLayout::Build(4, MapSettings());
  EXPECT_EQ(later.fromPos, glm::vec3(-4, 0, 30));
  EXPECT_EQ(later.toPos, glm::vec3(4, 0, 40));
}

TEST(MetaMapLayout, CameraTargetIsClampedBetweenOneStepBeforeTheMapAndThePlanet) {
  MetaMapLayout::Settings s = MapSettings();
  s.cameraStartZOffset = 100;  // far back: held at one step before the first planet
  EXPECT_FLOAT_EQ(MetaMapLayout::Build(2, s).cameraTargetZ, -10.f);
  s.cameraStartZOffset = -5;  // ahead of the planet: held at the planet
  EXPECT_FLOAT_EQ(MetaMapLayout::Build(2, s).cameraTargetZ, 20.f);
}

TEST(MetaFlight, LeavesAndReachesThePlanetFacesThatLookAtTheCamera) {
  const glm::vec3 camera(0, 30, 20);
  const glm::vec3 from(-4, 0, 10), to(4, 0, 20);
  const MetaFlight flight = MetaFlight::Build(camera, from, to, 2.f);
  EXPECT_NEAR(glm::distance(flight.fromPos, from), 2.f, 1e-5f);
  EXPECT_NEAR(glm::distance(flight.toPos, to), 2.f, 1e-5f);
  EXPECT_GT(glm::dot(flight.fromPos - from, camera - from), 0.f);
  EXPECT_GT(glm::dot(flight.toPos - to, camera - to), 0.f);
  EXPECT_NEAR(glm::length(flight.forward), 1.f, 1e-5f);
  EXPECT_NEAR(glm::length(flight.fromDir), 1.f, 1e-5f);
  EXPECT_NEAR(glm::length(flight.toDir), 1.f, 1e-5f);
  // It sets off towards the camera and the next planet, and arrives heading away from the camera.
  EXPECT_GT(glm::dot(flight.fromDir, flight.forward), 0.f);
  EXPECT_LT(glm::dot(flight.toDir, camera - to), 0.f);
}

TEST(MetaFlight, ACameraOnAPlanetGivesNoNaN) {
  const MetaFlight flight = MetaFlight::Build(glm::vec3(1, 2, 3), glm::vec3(1, 2, 3), glm::vec3(1, 2, 3), 2.f);
  for (const glm::vec3& v : {flight.fromPos, flight.toPos, flight.forward, flight.fromDir, flight.toDir}) {
    EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
  }
}

}  // namespace
}  // namespace game
