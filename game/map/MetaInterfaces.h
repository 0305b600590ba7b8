#pragma once
#include <functional>
#include <string>

#include <glm/vec3.hpp>

namespace game {

// The pieces of the map of planets, as the game manager drives them between two planets. The
// map's own components implement these; the game manager finds them on the objects it creates
// from the map templates, so it does not depend on how each piece looks or animates.

// A planet on the map: lit once the player has finished it.
class IMetaPlanet {
 public:
  virtual ~IMetaPlanet() = default;
  // `_Immediate` sets the look at once; otherwise a finished planet lights up over time.
  virtual void SetActive(bool _Active, bool _Immediate = true) = 0;
  // The pulse the planet plays when the spaceship lands on it.
  virtual void PlayPulse() = 0;
};

// The number-and-name label beside a planet.
class IMetaPlanetInfos {
 public:
  virtual ~IMetaPlanetInfos() = default;
  virtual void SetName(int _Index, const std::string& _Text) = 0;
};

// The line between two neighbouring planets; active up to the planet being flown to.
class IMetaPlanetLink {
 public:
  virtual ~IMetaPlanetLink() = default;
  virtual void Init(const glm::vec3& _FromPos, const glm::vec3& _ToPos, bool _IsActiveLink) = 0;
};

// The small spaceship that flies from the finished planet to the next one.
class IMetaSpaceShip {
 public:
  virtual ~IMetaSpaceShip() = default;
  virtual void Play(IMetaPlanet* _TargetPlanet, const glm::vec3& _FromPos, const glm::vec3& _ToPos,
                    const glm::vec3& _FromDir, const glm::vec3& _ToDir, std::function<void()> _OnEnded) = 0;
};

// The closing fade to black; its end asks the game manager to load the next planet.
class IMetaView {
 public:
  virtual ~IMetaView() = default;
  virtual void PlayLoading() = 0;
};

}  // namespace game
