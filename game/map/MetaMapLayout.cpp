/*
 * Computes the map of planets and the spaceship's flight from plain numbers and vectors, touching
 * no scene objects. MetaMapLayout::Build places the planets in one pass, then derives the links,
 * the camera scroll and the flight's end planets from them. MetaFlight::Build moves the flight's
 * ends from planet centres to the surfaces facing the camera.
 */
#include "game/map/MetaMapLayout.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace game {

namespace {

// A zero vector stays zero instead of becoming NaN (a camera exactly on a planet, two planets at
// the same place).
glm::vec3 SafeNormalize(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : glm::vec3(0);
}

// Clamp that tolerates bounds given in either order (a negative z offset).
float ClampBetween(float value, float a, float b) { return std::clamp(value, std::min(a, b), std::max(a, b)); }

}  // namespace

MetaMapLayout MetaMapLayout::Build(int _Level, const Settings& _Settings) {
  MetaMapLayout layout;
  const int level = std::max(1, _Level);
  const int count = level + kPlanetsAhead;
  layout.planets.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) {
    Planet planet;
    planet.number = i;
    const float z = static_cast<float>(i) * _Settings.planetZOffset;
    const float x = (i % 2 == 1) ? -_Settings.planetXOffset : _Settings.planetXOffset;
    // The label goes opposite the planet; with no x offset the side is 0 and the label stays on
    // the axis.
    const float side = x > 0 ? 1.f : (x < 0 ? -1.f : 0.f);
    planet.position = glm::vec3(x, 0, z);
    planet.namePosition = glm::vec3(-side * _Settings.planetNameXOffset, 0, z);
    // At level 3, planet 1 is Finished, 2 is JustFinished and 3 onwards are Ahead.
    planet.state = i == level - 1 ? PlanetState::JustFinished : (i < level - 1 ? PlanetState::Finished : PlanetState::Ahead);
    if (i == level) {
      // At level 1 with planetZOffset 10 and cameraStartZOffset 25, 10 - 25 = -15 is held at -10.
      layout.cameraTargetZ = ClampBetween(z - _Settings.cameraStartZOffset, -_Settings.planetZOffset, z);
    }
    layout.planets.push_back(planet);
  }
  // Link c joins planets number c + 1 and c + 2, so at level 3 links 0 and 1 are active, reaching
  // planet 3.
  for (int c = 0; c + 1 < count; ++c) layout.links.push_back({c, c + 1, c <= level - 2});
  layout.toPlanet = level - 1;
  layout.toPos = layout.planets[static_cast<std::size_t>(layout.toPlanet)].position;
  layout.cameraStartZ = layout.cameraTargetZ + 5.f * _Settings.planetZOffset;
  // Planet 1 has no predecessor, so the ship starts at an offset along z and fromPlanet stays -1.
  if (level == 1) {
    layout.fromPos = layout.toPos + glm::vec3(0, 0, -1) * _Settings.spaceshipStartZOffset;
  } else {
    layout.fromPlanet = level - 2;
    layout.fromPos = layout.planets[static_cast<std::size_t>(layout.fromPlanet)].position;
  }
  return layout;
}

MetaFlight MetaFlight::Build(const glm::vec3& _Camera, const glm::vec3& _FromPlanet, const glm::vec3& _ToPlanet,
                             float _PlanetRadius) {
  MetaFlight flight;
  const glm::vec3 dFrom = SafeNormalize(_Camera - _FromPlanet);
  const glm::vec3 dTo = SafeNormalize(_Camera - _ToPlanet);
  flight.fromPos = _FromPlanet + dFrom * _PlanetRadius;
  flight.toPos = _ToPlanet + dTo * _PlanetRadius;
  flight.forward = SafeNormalize(flight.toPos - flight.fromPos);
  flight.fromDir = SafeNormalize(dFrom + 0.5f * flight.forward);
  // The negation makes the arrival direction point into the planet, while the take-off direction
  // points away from its surface; both lean towards the line of flight.
  flight.toDir = -SafeNormalize(dTo - 0.5f * flight.forward);
  return flight;
}

}  // namespace game
