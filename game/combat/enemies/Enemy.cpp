/*
 * Adds to the shared guard behaviour a saved death, rewards and enrolment with the player as an
 * attacker. OnCreate either removes a guard recorded as dead or prepares it and registers it with
 * AttackManager. From then on OnTick updates the enrolment by distance before the base class acts.
 * TakeDamage leads through LoseLife and ChangeState to OnStateEntered, where a death is paid,
 * saved and announced.
 */
#include "game/combat/enemies/Enemy.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "game/combat/AttackManager.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/combat/LifeBar.h"
#include "game/player/Player.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_COMPONENT(Enemy);

void Enemy::BindFields(eng::Fields<Enemy>& f) {
  BindCombatFields(f);
  BindStatFields(f);
  BindTriggerFields(f);
  f("m_Rewards", &Enemy::m_Rewards);
}

void Enemy::OnCreate() {
  // A guard killed in an earlier run never comes back: its group hears of it at once.
  if (SaveManager* save = SaveManager::Instance(); save && save->GetObjectState(c_SavePrefix, GetObject(), true) == 1) {
    // Set directly, not through ChangeState, so that an old death brings no second reward or dying
    // animation; the true sent with onDied marks it as old.
    m_State = State::DIE;
    onDied.Emit(*this, true);
    GetWorld().Destroy(GetObject());
    return;
  }
  ReportMissingParts("Enemy");
  SetLife(m_LifeBase);
  SetTargetDirection(GetTransform().Forward());
  // The place the guard walks back to when it gives up a fight.
  m_StartSpot = GetTransform().Position();
  if (LifeBar* bar = m_LifeBar.Get()) {
    bar->SetFillAmount(1);
    bar->SetVisible(false);
  }
  ChangeState(State::IDLE);
  if (AttackManager* manager = AttackManager::Instance()) manager->RegisterAttack(*this);
}

void Enemy::OnTeardown() {
  if (AttackManager* manager = AttackManager::Instance()) manager->UnregisterAttack(*this);
  // Without this the player would keep a guard that is being torn down among its attackers.
  SetPlayerAttacker(false);
}

void Enemy::OnTick() {
  if (IsDead()) return;
  UpdatePlayerAttacker();
  EnemyBase::OnTick();
}

void Enemy::UpdatePlayerAttacker() {
  const Player* player = Player::Instance();
  if (!player || player->IsDead()) {
    SetPlayerAttacker(false);
    return;
  }
  const float d = glm::distance(player->GetAttackPosition(), GetTransform().Position());
  // Between the two ranges nothing changes, which stops flicker at the edge: with 5 and 8, the
  // guard enrols at 5, stays enrolled at 7 and leaves beyond 8.
  if (!m_IsPlayerAttacker && d <= m_AttackRange) SetPlayerAttacker(true);
  else if (m_IsPlayerAttacker && d > m_AttackOutRange) SetPlayerAttacker(false);
}

void Enemy::SetPlayerAttacker(bool _Registered) {
  // Keeps register and unregister calls in pairs, however often the same value is asked for.
  if (m_IsPlayerAttacker == _Registered) return;
  m_IsPlayerAttacker = _Registered;
  Player* player = Player::Instance();
  if (!player) return;
  if (_Registered) player->RegisterAttacker(*this);
  else player->UnregisterAttacker(*this);
}

void Enemy::Attack(IAttack& _Target) { EngageTarget(_Target); }

void Enemy::TakeDamage(IAttack* _Attacker, float _Damage) {
  if (IsDead()) return;
  // Must come before the loss of life: engaging sets a fighting state, which would overwrite DIE
  // after a killing blow.
  if (_Attacker && !_Attacker->IsDead()) Attack(*_Attacker);
  LoseLife(_Damage);
  // After a killing blow the reference is already empty, as ChangeState has removed the bar. onHit
  // still fires then, following onDied.
  if (LifeBar* bar = m_LifeBar.Get()) bar->SetFillAmount(m_LifeBase > 0 ? m_Life / m_LifeBase : 0.f);
  onHit.Emit(*this);
}

void Enemy::OnStateEntered(State, State _NewState) {
  if (_NewState != State::DIE) return;
  SetPlayerAttacker(false);
  if (AttackManager* manager = AttackManager::Instance()) manager->GiveReward(GetTransform().Position(), m_Rewards);
  // Saved before onDied is sent, so a listener that reads the saved state finds the death
  // recorded.
  if (SaveManager* save = SaveManager::Instance()) save->SetObjectState(c_SavePrefix, GetObject(), true, 1);
  onDied.Emit(*this, false);
}

}  // namespace game
