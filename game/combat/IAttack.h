#pragma once
#include <glm/vec3.hpp>

namespace game {

// Everything that can shoot or be shot: the astronaut (team 0) and the enemies (team 1).
// Combatants of the same team never target each other.
class IAttack {
 public:
  virtual ~IAttack() = default;

  virtual int GetAttackTeam() const = 0;
  // Where the combatant stands (used for distances).
  virtual glm::vec3 GetAttackPosition() const = 0;
  // Where bullets aim.
  virtual glm::vec3 GetAttackTarget() const = 0;
  virtual bool IsDead() const = 0;
  virtual void TakeDamage(IAttack* _Attacker, float _Damage) = 0;
  // How close (horizontally) a bullet must come to the aim point to hit.
  virtual float GetToleranceDistance() const = 0;
};

}  // namespace game
