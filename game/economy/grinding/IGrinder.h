#pragma once
#include <string>

#include <glm/vec3.hpp>

namespace eng {
class Transform;
}

namespace game {

class CurrencyData;

// Whoever holds a grinding tool: the astronaut and the workers. The tool drives it: it asks where
// the resource is, sets the grinder's animation and reports each blow through GrindHit.
class IGrinder {
 public:
  virtual ~IGrinder() = default;

  // The tool's blade reached the resource: the grinder applies its hit.
  virtual void GrindHit() = 0;
  virtual eng::Transform& GetGrinderTransform() = 0;
  // Where the grinder's resource is.
  virtual glm::vec3 GetGrindablePos() const = 0;
  // Plays an animation state from the normalised time `_Percent`.
  virtual void PlayAnimState(const std::string& _StateName, float _Percent) = 0;
  virtual void CrossFadeAnimState(const std::string& _StateName, float _Duration, float _Percent) = 0;
  // The kind being ground, or nullptr.
  virtual const CurrencyData* GetGrindableCurrency() const = 0;
};

}  // namespace game
