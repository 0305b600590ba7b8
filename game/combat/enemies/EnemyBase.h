#pragma once
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavPath.h"
#include "engine/routine/Routine.h"
#include "game/combat/IAttack.h"
#include "game/combat/LifeBar.h"

namespace eng {
class Template;
}  // namespace eng

namespace game {

// What every guard does, whichever way it notices the player: it walks to him over the navigation
// mesh, shoots at him from its attack range, gives up and walks back to its spot once he is beyond
// its give-up range or dead, and dies when its life is spent (a die pose for a while, then it
// shrinks away). The two guard kinds (NewEnemy, Enemy) differ only in the hooks below.
class EnemyBase : public eng::Component, public IAttack {
 public:
  enum class State : std::int32_t { IDLE = 0, GO_TO_TARGET = 1, ATTACKING = 2, RETURN_TO_SPOT = 3, DIE = 4 };

  // How far positions are snapped onto the navigation mesh before a path is computed.
  static constexpr float c_NavSnapDistance = 10;
  static constexpr float c_DeathWaitDuration = 2.5f;
  static constexpr float c_ShrinkDuration = 0.5f;
  static constexpr float c_ShrinkScale = 0.01f;
  // How far below its attack range a chasing guard stops.
  static constexpr float c_ChaseMargin = 0.5f;

  // Designer fields shared by both kinds.
  eng::Ref<eng::Animator> m_Animator;
  eng::Ref<LifeBar> m_LifeBar;
  const eng::Template* m_BulletTemplate = nullptr;
  float m_LifeBase = 3;
  float m_HitRadius = 0.7f;
  float m_MoveSpeed = 2.5f;
  float m_RotationLerp = 8;
  float m_AttackFirerate = 1;
  float m_AttackRange = 5;
  float m_AttackOutRange = 9;
  float m_BulletSpeed = 9;
  int m_BulletDamage = 1;
  std::string m_IdleTrigger = "Idle";
  std::string m_WalkTrigger = "Walk";
  std::string m_AttackTrigger = "Attack";
  std::string m_DieTrigger = "Die";

  // IAttack.
  int GetAttackTeam() const override { return 1; }
  glm::vec3 GetAttackPosition() const override;
  glm::vec3 GetAttackTarget() const override;
  bool IsDead() const override { return m_State == State::DIE; }
  float GetToleranceDistance() const override { return m_HitRadius; }

  void ChangeState(State _NewState);

  State GetState() const { return m_State; }
  float GetLife() const { return m_Life; }
  float GetTotalLife() const { return m_TotalLife; }
  IAttack* GetCurrentTarget() const { return m_AttackTarget.Get(); }
  const glm::vec3& GetStartSpot() const { return m_StartSpot; }

 protected:
  template <class C>
  static void BindCombatFields(eng::Fields<C>& f);
  template <class C>
  static void BindStatFields(eng::Fields<C>& f);
  template <class C>
  static void BindTriggerFields(eng::Fields<C>& f);

  void OnTick() override;
  void OnPhysicsTick() override;

  // The kind's part of a state change, after the shared one (the state is already stored).
  virtual void OnStateEntered(State _OldState, State _NewState) = 0;
  // The tolerance with which a guard walking back reaches its spot.
  virtual float ReturnTolerance() const = 0;
  // True when the guard turns to face its target in three dimensions (false: on the ground plane).
  virtual bool FacesInThreeDimensions() const = 0;
  // True when its bullets take the guard's own scale (false: their template's).
  virtual bool ScalesBullets() const = 0;

  // Takes the target and starts chasing or shooting by the three-dimensional distance.
  void EngageTarget(IAttack& _Target);
  // Lowers the life; true when this blow killed the guard. A dead guard takes nothing.
  bool LoseLife(float _Damage);
  // Checks the designer references once and logs what is missing; the guard fights without them.
  void ReportMissingParts(const char* _Kind) const;
  void SetLife(float _Life);
  void SetTargetDirection(const glm::vec3& _Direction) { m_TargetDir = _Direction; }
  void FaceTargetDirectionNow();

  State m_State = State::IDLE;
  eng::Ref<IAttack> m_AttackTarget;
  float m_Life = 0;
  float m_TotalLife = 0;
  glm::vec3 m_StartSpot{0};
  double m_AttackTime = -1e9;

 private:
  void UpdateAttack(float _HorizontalDistance);
  void Shoot(IAttack& _Target);
  void TurnTowardsTarget(float _Dt);
  // Walks one physics step along a path to `_Target`; true once arrived within `_Tolerance`.
  bool GoToTarget(const glm::vec3& _Target, float _Tolerance);
  bool ComputePath(const glm::vec3& _Target);
  glm::vec3 Facing(const glm::vec3& _To) const;
  void ResetTriggers();
  void FireTrigger(const std::string& _Trigger);
  static eng::Routine Dying(EnemyBase* _Self);

  bool m_NeedToComputePath = false;
  bool m_PathErrorLogged = false;
  eng::NavPath m_Path;
  std::size_t m_PathIndex = 0;
  glm::vec3 m_TargetDir{0, 0, -1};
};

template <class C>
void EnemyBase::BindCombatFields(eng::Fields<C>& f) {
  f("m_Animator", &EnemyBase::m_Animator);
  f("m_LifeBar", &EnemyBase::m_LifeBar);
  f("m_BulletTemplate", &EnemyBase::m_BulletTemplate);
}

template <class C>
void EnemyBase::BindStatFields(eng::Fields<C>& f) {
  f("m_LifeBase", &EnemyBase::m_LifeBase).Range(0, 1e6);
  f("m_HitRadius", &EnemyBase::m_HitRadius).Range(0, 100);
  f("m_MoveSpeed", &EnemyBase::m_MoveSpeed).Range(0, 1000);
  f("m_RotationLerp", &EnemyBase::m_RotationLerp).Range(0, 1000);
  f("m_AttackFirerate", &EnemyBase::m_AttackFirerate).Range(0, 3600);
  f("m_AttackRange", &EnemyBase::m_AttackRange).Range(0, 1000);
  f("m_AttackOutRange", &EnemyBase::m_AttackOutRange).Range(0, 1000);
  f("m_BulletSpeed", &EnemyBase::m_BulletSpeed).Range(0, 1000);
  f("m_BulletDamage", &EnemyBase::m_BulletDamage).Range(0, 1e6);
}

template <class C>
void EnemyBase::BindTriggerFields(eng::Fields<C>& f) {
  f("m_IdleTrigger", &EnemyBase::m_IdleTrigger);
  f("m_WalkTrigger", &EnemyBase::m_WalkTrigger);
  f("m_AttackTrigger", &EnemyBase::m_AttackTrigger);
  f("m_DieTrigger", &EnemyBase::m_DieTrigger);
}

ENG_ENUM_NAMES(EnemyBase::State, "IDLE", "GO_TO_TARGET", "ATTACKING", "RETURN_TO_SPOT", "DIE");

}  // namespace game

