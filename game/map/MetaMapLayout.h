#pragma once
#include <vector>

#include <glm/vec3.hpp>

namespace game {

// Where everything of the map of planets stands for a save at planet L (the planet being flown
// to): L + 8 planets alternating left and right along z, their labels on the other side, the
// links between neighbours, where the camera scroll ends and where the spaceship starts. Pure
// geometry, so it can be checked without building the map.
struct MetaMapLayout {
  struct Settings {
    float planetXOffset = 0;
    float planetNameXOffset = 0;
    float planetZOffset = 0;
    float cameraStartZOffset = 0;
    float spaceshipStartZOffset = 0;
  };

  enum class PlanetState { Finished, JustFinished, Ahead };

  struct Planet {
    int number = 0;  // 1-based planet number
    glm::vec3 position{0};
    glm::vec3 namePosition{0};
    PlanetState state = PlanetState::Ahead;
  };

  struct Link {
    int from = 0;  // 0-based indices into planets
    int to = 0;
    bool active = false;
  };

  std::vector<Planet> planets;
  std::vector<Link> links;
  float cameraTargetZ = 0;
  // The scroll runs from here to cameraTargetZ.
  float cameraStartZ = 0;
  int toPlanet = -1;    // 0-based index of planet L
  int fromPlanet = -1;  // 0-based index of planet L - 1, or -1 on the way to planet 1
  glm::vec3 fromPos{0};
  glm::vec3 toPos{0};

  static constexpr int kPlanetsAhead = 8;

  // `_Level` below 1 is read as 1.
  static MetaMapLayout Build(int _Level, const Settings& _Settings);
};

// The spaceship's flight between the two planets' faces that look at the camera.
struct MetaFlight {
  glm::vec3 fromPos{0};
  glm::vec3 toPos{0};
  glm::vec3 forward{0, 0, 1};
  glm::vec3 fromDir{0, 0, 1};
  glm::vec3 toDir{0, 0, 1};

  static MetaFlight Build(const glm::vec3& _Camera, const glm::vec3& _FromPlanet, const glm::vec3& _ToPlanet,
                          float _PlanetRadius);
};

}  // namespace game
