#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/combat/IBullet.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

class IAttack;

// A projectile. Launched at a target, it flies in a straight line (optionally arcing up) twice as
// far as the target's aim point was, so a target that steps aside is missed. From its second frame
// on it hits as soon as it passes within the target's tolerance (measured horizontally); at the end
// of its flight it is checked once more, then removed. It deals its damage at most once, and never
// to a target that is gone or already dead.
class Bullet : public eng::Component, public IBullet {
 public:
  bool m_HasHeight = false;
  float m_HeightFactor = 0.2f;  // arc height per unit of flight length
  eng::Curve m_HeightCurve = *eng::Curve::Preset("arc");

  static void BindFields(eng::Fields<Bullet>& f);

  void Launch(IAttack& _Attacker, IAttack& _Target, float _Speed, int _Damage) override;
  // Damages the target if it still exists and is alive; the bullet is removed in any case.
  void TouchTarget(int _Damage);

  bool IsFlying() const { return m_Flight.IsRunning(); }
  bool HasTouched() const { return m_HasTouched; }

 private:
  static eng::Routine Fly(Bullet* _Self, float _Speed, int _Damage);
  // True when the target exists and its aim point lies within its tolerance, horizontally.
  bool IsOverTarget() const;

  eng::Ref<IAttack> m_Attacker;
  eng::Ref<IAttack> m_Targetable;
  eng::RoutineHandle m_Flight;
  bool m_HasTouched = false;
};

}  // namespace game
