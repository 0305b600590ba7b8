#pragma once
#include <glm/vec3.hpp>

namespace game {

// A disc that clears the fog around a point (metal lying in the fog carries one). The zone's
// component implements this; whoever creates the zone initialises it through it.
class IFogClearZone {
 public:
  virtual ~IFogClearZone() = default;
  // Centre in world space (on the ground), radius and edge thickness in world units.
  virtual void Init(const glm::vec3& _Center, float _Radius, float _Thickness) = 0;
};

}  // namespace game
