#pragma once
#include <glm/vec3.hpp>

namespace game {

// What the level asks of an oxygen bubble spot it has registered: whether its bubble has been
// inflated at least once, and where it stands. The player respawns at the nearest inflated one.
// (IsInflated, not IsRevived: a spot is "revived" as soon as another bubble covers it, which
// says nothing about air at the spot itself.)
class IRevivedBubble {
 public:
  virtual ~IRevivedBubble() = default;
  virtual bool IsInflated() const = 0;
  virtual glm::vec3 GetBubblePosition() const = 0;
};

}  // namespace game
