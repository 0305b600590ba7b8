/*
 * Runs the life cycle of one guard: spawn, death, reward, countdown, next spawn. The guard's death
 * signal starts the countdown and drops the reward units, each of which flies to its landing point
 * in its own routine while the spot is active. The tick counts down and spawns again once the time
 * is up and the player is outside the volume. A change of the permanent bonus recomputes the delay
 * that the next death will use.
 */
#include "game/combat/enemies/EnemySpot.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/nav/NavSystem.h"
#include "game/bonus/BonusManager.h"
#include "game/combat/enemies/NewEnemy.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/save/SaveManager.h"
#include "game/world/level/Level.h"

namespace game {

ENG_COMPONENT(EnemySpot);

void EnemySpot::BindFields(eng::Fields<EnemySpot>& f) {
  f("m_EnemyTemplate", &EnemySpot::m_EnemyTemplate);
  f("m_RespawnDelay", &EnemySpot::m_RespawnDelay).Range(0, 1e6);
  f("m_RewardJumpDuration", &EnemySpot::m_RewardJumpDuration).Range(0, 60);
  f("m_RewardJumpHeight", &EnemySpot::m_RewardJumpHeight).Range(0, 100);
  f("m_RewardJumpRadiusRange", &EnemySpot::m_RewardJumpRadiusRange);
  f("m_RewardJumpCurve", &EnemySpot::m_RewardJumpCurve);
}

void EnemySpot::OnCreate() {
  // Computed before the first guard exists, because a death copies the result into the countdown.
  RefreshRespawnDelay();
  BonusManager::ListenPermaBonus(*this, [this](const std::string& _Key) { OnPermaBonusActivated(_Key); });
  SpawnEnemy();
}

void EnemySpot::RefreshRespawnDelay() {
  SaveManager* save = SaveManager::Instance();
  // A negative (or unreadable) multiplier in the player file counts as 0.
  const float multiplier = save ? std::max(0.f, save->GetEnemyRespawnTimeMultiplier()) : 1.f;
  // A delay of 20 with a multiplier of 0.5 gives 10 seconds; a countdown already running keeps the
  // value it started with.
  m_RuntimeRespawnDelay = m_RespawnDelay * multiplier;
}

void EnemySpot::OnPermaBonusActivated(const std::string& _BonusKey) {
  if (_BonusKey == c_RespawnBonusKey) RefreshRespawnDelay();
}

bool EnemySpot::IsActive() const { return GetObject().ActiveInHierarchy(); }

void EnemySpot::SpawnEnemy() {
  // Cleared before the checks, so a template that cannot produce a guard is not tried again on
  // each tick.
  m_IsWaitingRespawn = false;
  if (!m_EnemyTemplate) {
    if (!m_TemplateErrorLogged) eng::Log::Error("EnemySpot " + GetObject().Path() + ": m_EnemyTemplate is empty; no guard spawns");
    m_TemplateErrorLogged = true;
    return;
  }
  Level* level = Level::Instance();
  eng::Object* object = GetWorld().Instantiate(*m_EnemyTemplate, GetTransform().Position(), glm::quat(1, 0, 0, 0),
                                               level ? &level->GetObject() : nullptr);
  NewEnemy* enemy = object ? object->GetComponent<NewEnemy>() : nullptr;
  if (!enemy) {
    if (!m_TemplateErrorLogged)
      eng::Log::Error("EnemySpot " + GetObject().Path() + ": the template '" + m_EnemyTemplate->Id() + "' has no NewEnemy on its root");
    m_TemplateErrorLogged = true;
    if (object) GetWorld().Destroy(*object);
    return;
  }
  m_EnemyInstance.Reset(enemy);
  m_EnemyConnection = enemy->onDied.Connect(*this, [this](NewEnemy& _Enemy, bool) { OnEnemyDied(_Enemy); });
}

// Runs inside the guard's own change to DIE, while its object still exists, so its reward fields
// and position can be read here.
void EnemySpot::OnEnemyDied(NewEnemy& _Enemy) {
  m_EnemyConnection.Disconnect();
  m_IsWaitingRespawn = true;
  m_RemainingRespawnTime = m_RuntimeRespawnDelay;
  // Summed in 64 bits so that two large values cannot overflow before the clamp. A base of 3 with
  // an offset of -5 gives -2, which becomes 0 and drops nothing.
  const std::int64_t count = std::int64_t{_Enemy.m_BaseRewardAmount} + [] {
    SaveManager* save = SaveManager::Instance();
    return save ? std::int64_t{save->GetEnemyRewardOffset()} : std::int64_t{0};
  }();
  GiveReward(_Enemy.m_RewardData, static_cast<int>(std::clamp<std::int64_t>(count, 0, 100000)), _Enemy.GetTransform().Position());
  m_EnemyInstance.Reset();
}

void EnemySpot::OnTick() {
  if (!m_IsWaitingRespawn) return;
  m_RemainingRespawnTime -= GetTime().Delta();
  // The time keeps falling below zero while the player stands inside, so the guard appears on the
  // first tick after he leaves.
  if (m_RemainingRespawnTime <= 0 && !m_PlayerIsInTrigger) SpawnEnemy();
}

glm::vec3 EnemySpot::Snap(const glm::vec3& _Point) const {
  // Where the mesh has no point within the snap distance, the point is used unchanged.
  return eng::NavSystem::Of(GetWorld()).FindNearestPoint(_Point, c_RewardSnapDistance).value_or(_Point);
}

void EnemySpot::GiveReward(const CurrencyData* _Kind, int _Count, const glm::vec3& _From) {
  // Also protects the division by _Count below.
  if (_Count <= 0) return;
  if (!_Kind || !_Kind->m_Template) {
    eng::Log::Error("EnemySpot " + GetObject().Path() + ": the guard's reward kind has no unit template; no reward dropped");
    return;
  }
  Level* level = Level::Instance();
  // One random start angle, then equal steps: three units starting at 50 degrees land at 50, 170
  // and 290. The angle advances in the loop header, so a unit that fails to spawn leaves a gap and
  // the others keep their places.
  float angle = GetRandom().Range(0.0f, 360.0f);
  const float step = 360.0f / static_cast<float>(_Count);
  const glm::vec3 launch = Snap(_From);
  for (int i = 0; i < _Count; ++i, angle += step) {
    eng::Object* object = GetWorld().Instantiate(*_Kind->m_Template, _From, glm::quat(1, 0, 0, 0), level ? &level->GetObject() : nullptr);
    Currency* unit = object ? object->GetComponent<Currency>() : nullptr;
    if (!unit) {
      if (object) GetWorld().Destroy(*object);
      continue;
    }
    unit->SetTimeout(c_RewardTimeout);
    // A unit cannot be picked up in the air; the end of the jump, or the direct placement below,
    // switches this back on.
    unit->SetInteractable(false);
    const float radians = glm::radians(angle);
    const float distance = GetRandom().Range(m_RewardJumpRadiusRange.x, m_RewardJumpRadiusRange.y);
    const glm::vec3 landing = Snap(_From + glm::vec3(std::cos(radians), 0, std::sin(radians)) * distance);
    if (GetObject().ActiveInHierarchy()) {
      StartRoutine(RewardJump(this, eng::Ref<Currency>(unit), launch, landing));
    } else {
      // An inactive spot runs no jump, so the unit is put at its landing point and made
      // collectable immediately.
      object->GetTransform().SetPosition(landing);
      unit->SetInteractable(true);
    }
  }
}

// Holds the unit through a Ref and resolves it again each frame, because the unit may be destroyed
// during a wait.
eng::Routine EnemySpot::RewardJump(EnemySpot* _Self, eng::Ref<Currency> _Unit, glm::vec3 _Launch, glm::vec3 _Landing) {
  float t = 0;
  while (t < 1) {
    Currency* unit = _Unit.Get();
    if (!unit || unit->IsDestroyPending()) co_return;
    const float k = std::clamp(t, 0.f, 1.f);
    glm::vec3 position = _Launch + (_Landing - _Launch) * k;
    // The curve's lift is added to the straight line from launch to landing: with a height of 1.5,
    // a curve value of 1 raises the unit by 1.5.
    position.y += eng::LerpUnclamped(0, _Self->m_RewardJumpHeight, _Self->m_RewardJumpCurve.Evaluate(k));
    unit->GetTransform().SetPosition(position);
    co_await eng::NextFrame{};
    // A duration of zero or less lands on the next frame.
    t = _Self->m_RewardJumpDuration > 0 ? t + _Self->GetTime().Delta() / _Self->m_RewardJumpDuration : 1.f;
  }
  // The loop ends before it places the unit at t = 1, so the exact landing point is set here.
  if (Currency* unit = _Unit.Get(); unit && !unit->IsDestroyPending()) {
    unit->GetTransform().SetPosition(_Landing);
    unit->SetInteractable(true);
  }
}

}  // namespace game
