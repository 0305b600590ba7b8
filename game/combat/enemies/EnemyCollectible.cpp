/*
 * Tracks a designer-listed group of guards and opens a blocked way when the last one falls. On
 * creation it subscribes to the deaths of living guards, then counts those already dead. Both
 * routes end in one handler, which lowers the remaining count, rewrites the label and, at zero,
 * removes the blocker at once or through a shrinking routine. The label is derived from the list
 * size and the remaining count.
 */
#include "game/combat/enemies/EnemyCollectible.h"

#include <algorithm>
#include <string>

#include <glm/common.hpp>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/ui/Label.h"
#include "game/combat/enemies/Enemy.h"
#include "game/player/camera/FollowCamera.h"

namespace game {

ENG_COMPONENT(EnemyCollectible);

void EnemyCollectible::BindFields(eng::Fields<EnemyCollectible>& f) {
  f("m_Enemies", &EnemyCollectible::m_Enemies);
  f("m_CounterContainer", &EnemyCollectible::m_CounterContainer);
  f("m_CounterText", &EnemyCollectible::m_CounterText);
  f("m_BlockerTr", &EnemyCollectible::m_BlockerTr);
  f("m_FollowCamera", &EnemyCollectible::m_FollowCamera);
  f("m_UIPos", &EnemyCollectible::m_UIPos);
  f("m_UIOffset", &EnemyCollectible::m_UIOffset);
  f("m_DestroyDuration", &EnemyCollectible::m_DestroyDuration).Range(0, 60);
  f("m_DestroyCurve", &EnemyCollectible::m_DestroyCurve);
}

void EnemyCollectible::OnCreate() {
  m_RemainingCount = GetEnemiesCount();
  RefreshCounter();
  if (FollowCamera* widget = m_FollowCamera.Get()) widget->Init(m_UIPos, glm::vec2(m_UIOffset.x, m_UIOffset.y));
  std::vector<Enemy*> alreadyDead;
  // Slots run parallel to m_Enemies, so a guard's connection is found by its index; an empty or
  // already dead entry leaves its slot unconnected.
  m_Connections.resize(m_Enemies.size());
  for (std::size_t i = 0; i < m_Enemies.size(); ++i) {
    Enemy* enemy = m_Enemies[i].Get();
    if (!enemy) continue;
    // The dead are only gathered here, because counting them can remove the blocker and emit
    // onEnemyKilled, which should wait until the other guards are connected.
    if (enemy->IsCreated() && enemy->IsDead()) alreadyDead.push_back(enemy);
    else m_Connections[i] = enemy->onDied.Connect(*this, [this](Enemy& _Enemy, bool _Immediate) { OnEnemyDied(_Enemy, _Immediate); });
  }
  // Guards made before the group that already lie dead (restored from the save) count at once.
  for (Enemy* enemy : alreadyDead) OnEnemyDied(*enemy, true);
}

void EnemyCollectible::OnEnemyDied(Enemy& _Enemy, bool _Immediate) {
  // Each guard counts once, however often its death is announced.
  if (std::find(m_Counted.begin(), m_Counted.end(), &_Enemy) != m_Counted.end()) return;
  m_Counted.push_back(&_Enemy);
  for (std::size_t i = 0; i < m_Connections.size(); ++i)
    if (m_Enemies[i].Get() == &_Enemy) m_Connections[i].Disconnect();
  // With three guards, the first death takes this from 3 to 2 and the label then reads "1/3".
  m_RemainingCount = std::max(0, m_RemainingCount - 1);
  RefreshCounter();
  if (m_RemainingCount == 0) {
    if (eng::Object* container = m_CounterContainer.Get()) container->SetActive(false);
    if (eng::Object* blocker = m_BlockerTr.Get()) {
      if (_Immediate || !GetObject().ActiveInHierarchy()) GetWorld().Destroy(*blocker);
      else StartRoutine(RemoveBlocker(this));
    }
  }
  onEnemyKilled.Emit();
}

void EnemyCollectible::RefreshCounter() {
  if (eng::ui::Label* text = m_CounterText.Get())
    text->SetText(std::to_string(GetNumberKilled()) + "/" + std::to_string(GetEnemiesCount()));
}

eng::Routine EnemyCollectible::RemoveBlocker(EnemyCollectible* _Self) {
  eng::Object* blocker = _Self->m_BlockerTr.Get();
  if (!blocker) co_return;
  const glm::vec3 start = blocker->GetTransform().LocalScale();
  float t = 0;
  while (t < 1) {
    // At a duration of 1 and a frame of 0.02 seconds, t grows by 0.02; a zero duration finishes in
    // one pass without dividing by zero.
    t = _Self->m_DestroyDuration > 0 ? t + _Self->GetTime().Delta() / _Self->m_DestroyDuration : 1.f;
    // Looked up again after every wait, since the blocker may have been destroyed in between.
    blocker = _Self->m_BlockerTr.Get();
    if (!blocker) co_return;
    glm::vec3 scale = start;
    // Only the height shrinks, and it stops just above zero: a start of 2 at curve value 0.5 gives
    // 1.0005.
    scale.y = glm::mix(start.y, 0.001f, _Self->m_DestroyCurve.Evaluate(std::clamp(t, 0.f, 1.f)));
    blocker->GetTransform().SetLocalScale(scale);
    co_await eng::NextFrame{};
  }
  if ((blocker = _Self->m_BlockerTr.Get())) _Self->GetWorld().Destroy(*blocker);
}

}  // namespace game
