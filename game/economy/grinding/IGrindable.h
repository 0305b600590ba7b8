#pragma once
#include <glm/vec3.hpp>

namespace game {

class CurrencyData;

// A resource that grinders hit with a tool (trees, rocks, ore veins). Counted hits complete its
// stages and give units of its kind; show-only hits play the feedback and count nothing.
class IGrindable {
 public:
  virtual ~IGrindable() = default;

  // The kind of unit this resource gives.
  virtual const CurrencyData* GetCurrencyData() const = 0;
  // Centre of the trigger volume's bounds, or the resource's position without a trigger.
  virtual glm::vec3 GetTriggerPosition() const = 0;
  // What a grinder faces while hitting.
  virtual glm::vec3 GetGrindPosition() const = 0;
  virtual bool CanBeGrinded() const = 0;
  // One counted hit from `_From`; true when it completed a stage.
  virtual bool GrindHit(const glm::vec3& _From, int _GrindCount, int _MinReward, bool _SpawnReward) = 0;
  // A hit that only shows (effect and pulse).
  virtual void GrindHitPassive(const glm::vec3& _From) = 0;
};

}  // namespace game
