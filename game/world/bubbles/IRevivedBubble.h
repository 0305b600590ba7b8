#pragma once
#include <glm/vec3.hpp>

namespace game {

// What the level asks of an oxygen bubble spot it has registered: whether the bubble has been
// revived (inflated at least once), and where it stands. The player respawns at the nearest one.
class IRevivedBubble {
 public:
  virtual ~IRevivedBubble() = default;
  virtual bool IsRevived() const = 0;
  virtual glm::vec3 GetBubblePosition() const = 0;
};

}  // namespace game
