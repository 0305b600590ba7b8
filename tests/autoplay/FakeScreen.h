#pragma once
#include <vector>

#include <glm/geometric.hpp>

#include "autoplay/view/IScreenView.h"
#include "engine/platform/Platform.h"

namespace autoplay::testing_support {

// A screen drawn by hand: a flat world seen from straight above (one world unit is ten pixels,
// the origin at the middle of a 540 x 960 screen, +z up the screen), ground everywhere except in
// the water circles, and straight ways over the ground; an island circle is reached only from on it.
class FakeScreen final : public IScreenView {
 public:
  FakeScreen() {
    sight.playing = true;
    sight.planet = 1;
    sight.joystick = {true, {270, 190}, 70};
    sight.player.oxygen = sight.player.oxygenMax = 20;
    sight.player.speed = 5;
    sight.player.inBubble = true;
    sight.player.bagCapacity = 20;
    sight.player.toolLevel = 1;
    sight.player.gunRange = 6;
    sight.player.shotInterval = 0.4f;
    sight.player.carried = {{"Wood", 0}, {"Metal", 0}};
    sight.air = {{glm::vec3(0), 8}};
  }

  Sight Look() const override { return sight; }
  ProgressSight Progress() const override { return progress; }
  std::optional<std::vector<glm::vec3>> WayTo(const glm::vec3& _From, const glm::vec3& _To) const override {
    if (InWater(_To)) return std::nullopt;
    for (const AirSight& i : islands)
      if (Within(_To, i) != Within(_From, i)) return std::nullopt;
    return std::vector<glm::vec3>{_To};
  }
  std::optional<glm::vec3> NearestGround(const glm::vec3& _Place, float) const override {
    if (InWater(_Place)) return std::nullopt;
    return _Place;
  }
  glm::vec2 ToScreen(const glm::vec3& _World) const override { return {270 + 10 * _World.x, 480 + 10 * _World.z}; }

  static bool Within(const glm::vec3& _P, const AirSight& _Circle) {
    return glm::distance(glm::vec2(_P.x, _P.z), glm::vec2(_Circle.center.x, _Circle.center.z)) < _Circle.radius;
  }
  bool InWater(const glm::vec3& _P) const {
    for (const AirSight& w : water)
      if (Within(_P, w)) return true;
    return false;
  }

  Sight sight;
  ProgressSight progress;
  std::vector<AirSight> water;
  std::vector<AirSight> islands;
};

}  // namespace autoplay::testing_support
