/*
 * Adds to the shared guard behaviour a ring that notices the player, a life scaled by the save,
 * and the signals that report hits and death. Entering the ring while the guard is idle engages
 * the player and registers the guard as his attacker; the state hook then switches the ring off
 * until the guard is idle again. Walking back ends that registration, and teardown also removes it
 * along with the guard's entry in the attack manager.
 */
#include "game/combat/enemies/NewEnemy.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/physics/SphereVolume.h"
#include "game/bonus/BonusManager.h"
#include "game/combat/AttackManager.h"
#include "game/combat/CombatMath.h"
#include "game/combat/LifeBar.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/player/Player.h"
#include "game/save/SaveManager.h"
#include "game/world/level/Level.h"

namespace game {

ENG_COMPONENT(NewEnemy);

void NewEnemy::BindFields(eng::Fields<NewEnemy>& f) {
  BindCombatFields(f);
  f("m_BagModel", &NewEnemy::m_BagModel);
  f("m_TriggerZoneTemplate", &NewEnemy::m_TriggerZoneTemplate);
  BindStatFields(f);
  f("m_TriggerCollider", &NewEnemy::m_TriggerCollider);
  f("m_TriggerRadius", &NewEnemy::m_TriggerRadius).Range(0, 1000);
  f("m_StartAttackDelay", &NewEnemy::m_StartAttackDelay).Range(0, 3600);
  f("m_RewardData", &NewEnemy::m_RewardData);
  f("m_BaseRewardAmount", &NewEnemy::m_BaseRewardAmount).Range(0, 1e6);
  BindTriggerFields(f);
}

float NewEnemy::LifeMultiplier() const {
  SaveManager* save = SaveManager::Instance();
  // A negative (or unreadable) multiplier in the player file counts as 0.
  return save ? std::max(0.f, save->GetEnemyLifeMultiplier()) : 1.f;
}

void NewEnemy::OnCreate() {
  ReportMissingParts("NewEnemy");
  if (AttackManager* manager = AttackManager::Instance()) manager->RegisterAttack(*this);
  BonusManager::ListenPermaBonus(*this, [this](const std::string& _Key) { OnPermaBonusActivated(_Key); });
}

void NewEnemy::OnBegin() {
  SetLife(m_LifeBase * LifeMultiplier());
  if (LifeBar* bar = m_LifeBar.Get()) {
    bar->SetFillAmount(1);
    bar->SetAlpha(0);
  }
  SetTargetDirection(glm::vec3(0, 0, -1));
  FaceTargetDirectionNow();
  // Stored before the ring is placed and the player's distance is measured, as both use it.
  m_StartSpot = GetTransform().Position();
  if (m_TriggerZoneTemplate) {
    Level* level = Level::Instance();
    eng::Object* zone = GetWorld().Instantiate(*m_TriggerZoneTemplate, m_StartSpot, glm::quat(1, 0, 0, 0),
                                               level ? &level->GetObject() : nullptr);
    // The scale is a diameter: a radius of 5 gives 10, which fits a template one unit across.
    if (zone) zone->GetTransform().SetLocalScale(glm::vec3(2 * m_TriggerRadius));
    m_TriggerZoneInstance.Reset(zone);
  }
  if (eng::SphereVolume* volume = m_TriggerCollider.Get()) {
    // A radius of 5 on a guard scaled by 2 is stored as 2.5; a scale of zero or less leaves the
    // radius undivided.
    const float scale = GetTransform().LocalScale().x;
    // The volume's world radius is the aggro radius whatever the guard's own scale.
    volume->m_Radius = scale > 0 ? m_TriggerRadius / scale : m_TriggerRadius;
  } else {
    eng::Log::Error("NewEnemy " + GetObject().Path() + ": m_TriggerCollider is empty; it never notices the player");
  }
  ChangeState(State::IDLE);
  // Must be set before the check below, because OnEnter ignores calls until then.
  m_HasBegun = true;
  // Its volume met a player standing in the ring before the guard was ready: notice him now.
  if (const Player* player = Player::Instance();
      player && player->IsPlaying() &&
      combat::HorizontalDistance(player->GetAttackPosition(), m_StartSpot) < m_TriggerRadius)
    OnEnter();
}

void NewEnemy::OnTeardown() {
  if (AttackManager* manager = AttackManager::Instance()) manager->UnregisterAttack(*this);
  if (Player* player = Player::Instance()) player->UnregisterAttacker(*this);
  // The ring was instantiated as an object of its own, so the guard has to destroy it here.
  if (eng::Object* zone = m_TriggerZoneInstance.Get()) GetWorld().Destroy(*zone);
}

void NewEnemy::OnPermaBonusActivated(const std::string& _BonusKey) {
  // Computed from the base life, not the current one, so repeated bonuses do not compound. A dead
  // guard is left out, so a bonus cannot give it life again.
  if (_BonusKey == c_LifeBonusKey && !IsDead()) SetLife(m_LifeBase * LifeMultiplier());
}

bool NewEnemy::IsActive() const { return GetObject().ActiveInHierarchy(); }

void NewEnemy::EnableAggro(bool _Enable) {
  if (eng::Object* zone = m_TriggerZoneInstance.Get()) zone->SetActive(_Enable);
  if (eng::SphereVolume* volume = m_TriggerCollider.Get()) volume->SetEnabled(_Enable);
}

void NewEnemy::OnStateEntered(State _OldState, State _NewState) {
  // Covers every way out of IDLE, including a guard killed before it noticed anyone.
  if (_OldState == State::IDLE && _NewState != State::IDLE) EnableAggro(false);
  switch (_NewState) {
    case State::IDLE:
      EnableAggro(true);
      break;
    case State::RETURN_TO_SPOT:
      if (Player* player = Player::Instance()) player->UnregisterAttacker(*this);
      break;
    case State::DIE:
      if (eng::Object* bag = m_BagModel.Get()) bag->SetActive(false);
      // Listeners run within this call, so the spot drops the reward before the state change has
      // finished.
      onDied.Emit(*this, false);
      break;
    default:
      break;
  }
}

void NewEnemy::OnEnter() {
  // Turns away contacts made before OnBegin has finished and those made while the guard is already
  // fighting, returning or dying.
  if (!m_HasBegun || m_State != State::IDLE) return;
  Player* player = Player::Instance();
  if (!player || player->IsDead()) return;
  // Set before engaging, which may begin the attack directly. At time 10, a delay of 0.6 and a
  // fire rate of 1 store 9.6, so one full firing interval ends at 10.6, exactly the delay after
  // noticing.
  m_AttackTime = GetTime().Now() + m_StartAttackDelay - m_AttackFirerate;
  EngageTarget(*player);
  player->RegisterAttacker(*this);
}

void NewEnemy::TakeDamage(IAttack*, float _Damage) {
  if (IsDead()) return;
  LoseLife(_Damage);
  // A life multiplier of 0 makes the total zero, and the bar then shows empty instead of dividing
  // by it.
  if (LifeBar* bar = m_LifeBar.Get()) bar->SetFillAmount(m_TotalLife > 0 ? m_Life / m_TotalLife : 0.f);
  // Emitted for the killing blow too, since the check for a dead guard comes before the damage.
  onHit.Emit(*this);
}

}  // namespace game
