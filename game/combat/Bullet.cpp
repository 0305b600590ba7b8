/*
 * Flies a projectile from shooter to target and settles the hit. Launch keeps weak links to both
 * combatants and starts Fly, which moves the transform once per frame and asks IsOverTarget before
 * each further step. TouchTarget and the end of Fly both destroy the object, so a caller must not
 * rely on the bullet afterwards.
 */
#include "game/combat/Bullet.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "game/combat/CombatMath.h"
#include "game/combat/IAttack.h"

namespace game {

ENG_COMPONENT(Bullet);

void Bullet::BindFields(eng::Fields<Bullet>& f) {
  f("m_HasHeight", &Bullet::m_HasHeight);
  f("m_HeightFactor", &Bullet::m_HeightFactor).Range(0, 100);
  f("m_HeightCurve", &Bullet::m_HeightCurve);
}

void Bullet::Launch(IAttack& _Attacker, IAttack& _Target, float _Speed, int _Damage) {
  m_Attacker.Reset(&_Attacker);
  m_Targetable.Reset(&_Target);
  m_HasTouched = false;
  StopRoutine(m_Flight);
  // Fly needs an active object to run, so an inactive bullet is removed at once instead of staying
  // in the world unlaunched.
  if (!GetObject().ActiveInHierarchy()) {
    GetWorld().Destroy(GetObject());
    return;
  }
  // A bullet fired from its target's aim point lands in its first step, and may be gone on return.
  eng::Ref<Bullet> self(this);
  eng::RoutineHandle flight = StartRoutine(Fly(this, _Speed, _Damage));
  if (self) m_Flight = std::move(flight);
}

bool Bullet::IsOverTarget() const {
  const IAttack* target = m_Targetable.Get();
  return target && combat::HorizontalDistance(GetTransform().Position(), target->GetAttackTarget()) <
                       target->GetToleranceDistance();
}

void Bullet::TouchTarget(int _Damage) {
  if (m_HasTouched) return;
  // Set before TakeDamage, whose reactions may reach back here: a nested call then returns without
  // a second blow.
  m_HasTouched = true;
  if (IAttack* target = m_Targetable.Get(); target && !target->IsDead())
    target->TakeDamage(m_Attacker.Get(), static_cast<float>(_Damage));
  GetWorld().Destroy(GetObject());
}

eng::Routine Bullet::Fly(Bullet* _Self, float _Speed, int _Damage) {
  eng::Transform& tr = _Self->GetTransform();
  const glm::vec3 from = tr.Position();
  const glm::vec3 to = _Self->m_Targetable ? _Self->m_Targetable->GetAttackTarget() : from;
  const glm::vec3 direction = combat::SafeNormalize(to - from);
  // With the target 5 units away, length is 10 and the aim point lies halfway along the height
  // curve; a factor of 0.2 gives a height of 2.
  const float length = 2 * glm::length(to - from);
  const float height = length * _Self->m_HeightFactor;
  float travelled = 0;
  bool first = true;
  // A speed of zero or less would never arrive: such a bullet ends its flight on the next frame.
  while (travelled < length && _Speed > 0) {
    if (!first && _Self->IsOverTarget()) {
      _Self->TouchTarget(_Damage);
      co_return;
    }
    first = false;
    travelled += _Self->GetTime().Delta() * _Speed;
    // Computed from the start point each time, so the arc's height is set afresh and does not add
    // up over the frames.
    glm::vec3 position = from + direction * travelled;
    if (_Self->m_HasHeight) position.y += _Self->m_HeightCurve.Evaluate(std::clamp(travelled / length, 0.f, 1.f)) * height;
    tr.SetPosition(position);
    co_await eng::NextFrame{};
  }
  if (_Speed <= 0) co_await eng::NextFrame{};
  // Back to the aim point recorded at launch, not the far end: a step long enough to jump over the
  // tolerance circle still hits a target that stayed there.
  tr.SetPosition(to);
  if (_Self->IsOverTarget()) _Self->TouchTarget(_Damage);
  else _Self->GetWorld().Destroy(_Self->GetObject());
}

}  // namespace game
