#pragma once
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "autoplay/view/Sight.h"

namespace autoplay {

// The agent's only window on the game: what the screen shows, read-only. Each system that gives the
// player something new to see adds it here (a field of Sight and the code that fills it), never a
// way to change the game.
class IScreenView {
 public:
  virtual ~IScreenView() = default;

  // What is on screen now (and the player's own bars, always shown).
  virtual Sight Look() const = 0;
  // The counters the run report measures.
  virtual ProgressSight Progress() const = 0;
  // The walkable way from one ground point to another, as the corners to walk through (the last
  // one where the way ends); nothing when no way leads there. A player sees the ground, the water
  // and the cliffs; this is that knowledge.
  virtual std::optional<std::vector<glm::vec3>> WayTo(const glm::vec3& _From, const glm::vec3& _To) const = 0;
  // The walkable point nearest to a place, within a distance.
  virtual std::optional<glm::vec3> NearestGround(const glm::vec3& _Place, float _Within) const = 0;
  // Where a world point shows on the screen, in pixels.
  virtual glm::vec2 ToScreen(const glm::vec3& _World) const = 0;
};

}  // namespace autoplay
