/*
 * Runs a guard as a state machine that idles, chases, shoots, walks home and dies. EngageTarget
 * starts a fight, and ChangeState does the work of entering each state before telling the derived
 * class through OnStateEntered. OnTick handles shooting, giving up and turning, while
 * OnPhysicsTick handles walking, and either may change the state. They share m_TargetDir: walking
 * and aiming set it, and TurnTowardsTarget eases the rotation towards it.
 */
#include "game/combat/enemies/EnemyBase.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Template.h"
#include "engine/nav/NavSystem.h"
#include "game/combat/CombatMath.h"
#include "game/combat/IBullet.h"
#include "game/combat/LifeBar.h"

namespace game {

glm::vec3 EnemyBase::GetAttackPosition() const { return GetTransform().Position(); }
glm::vec3 EnemyBase::GetAttackTarget() const { return GetTransform().Position() + glm::vec3(0, 0.5f, 0); }

// Missing parts are logged but do not stop the guard, since the code that uses them tests each
// reference first.
void EnemyBase::ReportMissingParts(const char* _Kind) const {
  const std::string who = std::string(_Kind) + " " + GetObject().Path();
  if (!m_LifeBar) eng::Log::Error(who + ": m_LifeBar is empty; it fights without a life bar");
  if (!m_BulletTemplate) eng::Log::Error(who + ": m_BulletTemplate is empty; its shots are not seen");
  if (!m_Animator) eng::Log::Error(who + ": m_Animator is empty; it fights without animations");
}

void EnemyBase::SetLife(float _Life) {
  // A negative value counts as 0, and the current and total life start out equal.
  m_Life = m_TotalLife = std::max(0.f, _Life);
}

// ---------------------------------------------------------------------------------------------
// States

void EnemyBase::ChangeState(State _NewState) {
  const State old = m_State;
  LifeBar* bar = m_LifeBar.Get();
  // Covers every way out of IDLE, so the derived classes need not show the bar themselves.
  if (old == State::IDLE && _NewState != State::IDLE && bar) bar->SetVisible(true);
  // All triggers are cleared before the new one is fired, so one still pending from the previous
  // state cannot play late.
  ResetTriggers();
  // Stored before anyone hears of the change, so listeners of a death already see a dead guard.
  m_State = _NewState;
  switch (_NewState) {
    case State::IDLE:
      FireTrigger(m_IdleTrigger);
      if (bar) bar->SetVisible(false);
      break;
    case State::GO_TO_TARGET:
    case State::RETURN_TO_SPOT:
      // The stored path leads to the previous destination; without this flag a guard sent home
      // would go on following its path to the target.
      m_NeedToComputePath = true;
      m_PathErrorLogged = false;
      FireTrigger(m_WalkTrigger);
      break;
    case State::ATTACKING:
      FireTrigger(m_AttackTrigger);
      break;
    case State::DIE:
      FireTrigger(m_DieTrigger);
      if (bar) GetWorld().Destroy(bar->GetObject());
      // Emptied at once, so that later fills and refreshes skip the bar that was just destroyed.
      m_LifeBar.Reset();
      // The dying routine needs an active object; an inactive guard is removed without the wait
      // and the shrinking.
      if (GetObject().ActiveInHierarchy()) StartRoutine(Dying(this));
      else GetWorld().Destroy(GetObject());
      break;
  }
  // Comes last, so the derived class reacts to a state that is fully entered.
  OnStateEntered(old, _NewState);
}

// May be called again in mid-fight, as Enemy does for blows from a living attacker. The target
// then becomes the latest attacker and the state is entered afresh, with a new path if it is a
// chase.
void EnemyBase::EngageTarget(IAttack& _Target) {
  m_AttackTarget.Reset(&_Target);
  const float d = glm::distance(_Target.GetAttackPosition(), GetTransform().Position());
  ChangeState(d < m_AttackRange ? State::ATTACKING : State::GO_TO_TARGET);
}

// True only for the blow that kills: 10 life less 10 damage leaves 0, which is already death.
// Later blows return false and change nothing.
bool EnemyBase::LoseLife(float _Damage) {
  if (IsDead()) return false;
  m_Life -= _Damage;
  if (m_Life <= 0) {
    ChangeState(State::DIE);
    return true;
  }
  return false;
}

eng::Routine EnemyBase::Dying(EnemyBase* _Self) {
  co_await eng::WaitSeconds{c_DeathWaitDuration};
  eng::Transform& tr = _Self->GetTransform();
  // Each frame scales this starting value, not the current one, so the shrinking does not compound
  // and the guard keeps its proportions.
  const glm::vec3 from = tr.LocalScale();
  float t = 0;
  while (t < 1) {
    t += _Self->GetTime().Delta() / c_ShrinkDuration;
    tr.SetLocalScale(from * eng::Lerp(1, c_ShrinkScale, t));
    co_await eng::NextFrame{};
  }
  _Self->GetWorld().Destroy(_Self->GetObject());
}

// ---------------------------------------------------------------------------------------------
// Every frame: shooting, giving up, turning

void EnemyBase::OnTick() {
  if (m_State != State::IDLE && m_State != State::DIE)
    if (LifeBar* bar = m_LifeBar.Get()) bar->Refresh();
  if (m_State == State::GO_TO_TARGET || m_State == State::ATTACKING) {
    const IAttack* target = m_AttackTarget.Get();
    // The 0 for a missing target is only a filler, since the next line tests the target before the
    // distance.
    const float d = target ? combat::HorizontalDistance(target->GetAttackPosition(), GetTransform().Position()) : 0.f;
    if (!target || target->IsDead() || d > m_AttackOutRange) ChangeState(State::RETURN_TO_SPOT);
    else if (m_State == State::ATTACKING) UpdateAttack(d);
  }
  // Outside the state checks, so a turn that has begun is also finished while idle.
  TurnTowardsTarget(GetTime().Delta());
}

// Expects a living target, which OnTick has just checked. m_AttackFirerate acts as a pause between
// shots, not a rate: with 2, a shot at time 10 is followed by one just after 12.
void EnemyBase::UpdateAttack(float _HorizontalDistance) {
  IAttack* target = m_AttackTarget.Get();
  if (_HorizontalDistance > m_AttackRange) {
    ChangeState(State::GO_TO_TARGET);
  } else if (GetTime().Now() - m_AttackTime > m_AttackFirerate) {
    Shoot(*target);
    // Counted even when Shoot had no template to fire, so the guard keeps its rhythm.
    m_AttackTime = GetTime().Now();
  } else {
    m_TargetDir = Facing(target->GetAttackPosition());
  }
}

void EnemyBase::Shoot(IAttack& _Target) {
  if (!m_BulletTemplate) return;
  eng::Object* bullet = GetWorld().Instantiate(*m_BulletTemplate, GetTransform().Position(), glm::quat(1, 0, 0, 0));
  if (!bullet) return;
  // Scaled before Launch, which may destroy the bullet before it returns; nothing here touches the
  // bullet after a launch.
  if (ScalesBullets()) bullet->GetTransform().SetLocalScale(GetTransform().LocalScale());
  if (IBullet* b = bullet->GetComponent<IBullet>()) {
    b->Launch(*this, _Target, m_BulletSpeed, m_BulletDamage);
  } else {
    eng::Log::Error(GetObject().Path() + ": the bullet template '" + m_BulletTemplate->Id() + "' has no bullet component");
    GetWorld().Destroy(*bullet);
  }
}

glm::vec3 EnemyBase::Facing(const glm::vec3& _To) const {
  const glm::vec3 from = GetTransform().Position();
  return FacesInThreeDimensions() ? combat::SafeNormalize(_To - from) : combat::HorizontalDirection(from, _To);
}

void EnemyBase::TurnTowardsTarget(float _Dt) {
  // Compares the squared length, so anything shorter than about 0.32 is ignored. Directions here
  // have length 1 or 0, and a zero one leaves the rotation alone.
  if (glm::dot(m_TargetDir, m_TargetDir) <= 0.1f) return;
  eng::Transform& tr = GetTransform();
  const glm::quat goal = eng::LookRotation(m_TargetDir);
  // Turns by a share of the remaining angle: a lerp of 10 and a frame of 0.02 cover a fifth of it.
  // The clamp keeps a long frame from turning past the goal.
  tr.SetRotation(glm::slerp(tr.Rotation(), goal, std::clamp(_Dt * m_RotationLerp, 0.f, 1.f)));
}

// Turns in one go, for when easing over several frames is not wanted.
void EnemyBase::FaceTargetDirectionNow() {
  if (glm::dot(m_TargetDir, m_TargetDir) > 0.1f) GetTransform().SetRotation(eng::LookRotation(m_TargetDir));
}

// ---------------------------------------------------------------------------------------------
// Every physics step: walking

void EnemyBase::OnPhysicsTick() {
  if (m_State == State::RETURN_TO_SPOT) {
    if (GoToTarget(m_StartSpot, ReturnTolerance())) ChangeState(State::IDLE);
  } else if (m_State == State::GO_TO_TARGET) {
    // Checked here too, because a target can die between two runs of OnTick. The chase aims to end
    // c_ChaseMargin inside the attack range, so that a small move of the target does not send
    // UpdateAttack straight back to chasing.
    const IAttack* target = m_AttackTarget.Get();
    if (!target || target->IsDead()) ChangeState(State::RETURN_TO_SPOT);
    else if (GoToTarget(target->GetAttackPosition(), m_AttackRange - c_ChaseMargin)) ChangeState(State::ATTACKING);
  }
}

bool EnemyBase::ComputePath(const glm::vec3& _Target) {
  const eng::NavSystem& nav = eng::NavSystem::Of(GetWorld());
  // The guard's own position may fall back to the unsnapped one, but a target with no navigation
  // point nearby means no path this step.
  const glm::vec3 own = nav.FindNearestPoint(GetTransform().Position(), c_NavSnapDistance).value_or(GetTransform().Position());
  const std::optional<glm::vec3> target = nav.FindNearestPoint(_Target, c_NavSnapDistance);
  if (!target) return false;
  eng::NavPath path;
  if (!nav.CalculatePath(own, *target, path) || path.status == eng::NavPathStatus::Invalid || path.corners.empty()) {
    // Logged once per walk: the computation is tried again every step until a path is found.
    if (!m_PathErrorLogged) eng::Log::Error("Invalid path found, recompute next frame");
    m_PathErrorLogged = true;
    return false;
  }
  // The walk's data changes only once a valid path is in hand, so a failure leaves the flag set
  // for the next attempt.
  m_Path = std::move(path);
  m_PathIndex = 0;
  m_NeedToComputePath = false;
  return true;
}

// Returns true on arrival. The path is computed once per entry into a walking state, so a target
// that moves on is not followed along the way; if it is out of range on arrival, UpdateAttack
// starts a new chase with a new path.
bool EnemyBase::GoToTarget(const glm::vec3& _Target, float _Tolerance) {
  if (m_NeedToComputePath && !ComputePath(_Target)) return false;
  eng::Transform& tr = GetTransform();
  // The most ground covered in one call: a speed of 3 and a step of 0.02 give 0.06 units.
  const float step = m_MoveSpeed * GetTime().Delta();
  while (m_PathIndex < m_Path.corners.size()) {
    const glm::vec3 corner = m_Path.corners[m_PathIndex];
    const glm::vec3 position = tr.Position();
    const float remaining = combat::HorizontalDistance(corner, position);
    if (remaining > step) {
      // Only x and z advance between corners; the height is taken over when a corner is reached.
      const glm::vec3 direction = combat::HorizontalDirection(position, corner);
      tr.SetPosition(position + direction * step);
      m_TargetDir = direction;
      // The tolerance counts at the end of the path only: stopping short of a bend would leave a
      // chasing guard stuck behind it, as far from the player as before.
      return m_PathIndex + 1 == m_Path.corners.size() && remaining - step < _Tolerance;
    }
    // Placed exactly on the corner, since a full step would overshoot it and could leave the guard
    // swinging to and fro around it.
    tr.SetPosition(corner);
    ++m_PathIndex;
    // A corner reached within the step still takes the whole step: move on only when none was
    // covered (the first corner is the walker's own snapped position).
    if (remaining > 0 && m_PathIndex < m_Path.corners.size()) return false;
  }
  // The path is used up, so the guard turns from its walking direction to the target's present
  // position.
  m_TargetDir = Facing(_Target);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Animation

void EnemyBase::ResetTriggers() {
  if (eng::Animator* anim = m_Animator.Get())
    for (const std::string* t : {&m_IdleTrigger, &m_WalkTrigger, &m_AttackTrigger, &m_DieTrigger}) anim->ResetTrigger(*t);
}

void EnemyBase::FireTrigger(const std::string& _Trigger) {
  if (eng::Animator* anim = m_Animator.Get()) anim->SetTrigger(_Trigger);
}

}  // namespace game
