#pragma once
#include <glm/vec3.hpp>

namespace game {

// The breathable area of the planet, as the astronaut's oxygen sees it: the union of the oxygen
// bubbles. Whoever owns the bubble circles implements it; the player finds it in the scene and,
// with none present, counts as outside every bubble.
class IOxygenArea {
 public:
  virtual ~IOxygenArea() = default;

  // True when the horizontal position lies inside some bubble circle grown by `_Margin` (a
  // negative margin asks for the position to be that far inside).
  virtual bool IsPositionInside(const glm::vec3& _Position, float _Margin) const = 0;
  // How far the fog reaches over the outline, added to the player's own bubble when deciding
  // whether its circle needs refreshing.
  virtual float GetFogOffset() const = 0;
};

}  // namespace game
