#pragma once
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "game/economy/zones/ITrigger.h"

namespace eng {
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class Currency;
class CurrencyData;
class NewEnemy;

// Keeps one guard alive at its place. The first guard comes at once; when it is killed its reward
// jumps onto a ring around the body, and a new guard comes after the respawn delay (shortened by the
// permanent bonus), though never while the player stands in the spot's own volume.
class EnemySpot : public eng::Component, public ITrigger {
 public:
  // Save key of the permanent bonus that shortens guard respawns.
  static constexpr const char* c_RespawnBonusKey = "PermaBonus_EnemyRespawnTime";
  // Seconds a dropped reward unit waits to be picked up.
  static constexpr float c_RewardTimeout = 30;
  static constexpr float c_RewardSnapDistance = 10;

  const eng::Template* m_EnemyTemplate = nullptr;
  float m_RespawnDelay = 20;
  float m_RewardJumpDuration = 0.6f;
  float m_RewardJumpHeight = 1.5f;
  glm::vec2 m_RewardJumpRadiusRange{1, 2};
  eng::Curve m_RewardJumpCurve = *eng::Curve::Preset("arc");

  static void BindFields(eng::Fields<EnemySpot>& f);

  NewEnemy* GetEnemy() const { return m_EnemyInstance.Get(); }
  bool IsWaitingRespawn() const { return m_IsWaitingRespawn; }
  float GetRemainingRespawnTime() const { return m_RemainingRespawnTime; }
  float GetRuntimeRespawnDelay() const { return m_RuntimeRespawnDelay; }
  bool IsPlayerInTrigger() const { return m_PlayerIsInTrigger; }

  // ITrigger, on the spot's own volume.
  bool IsActive() const override;
  bool IsSafeZone() const override { return false; }
  void OnEnter() override { m_PlayerIsInTrigger = true; }
  void OnStopInside() override {}
  void OnExit() override { m_PlayerIsInTrigger = false; }

  // A permanent bonus was taken: the respawn multiplier may have changed.
  void OnPermaBonusActivated(const std::string& _BonusKey);
  // Drops `_Count` units of `_Kind` from `_From` onto a ring around it.
  void GiveReward(const CurrencyData* _Kind, int _Count, const glm::vec3& _From);

 protected:
  void OnCreate() override;
  void OnTick() override;

 private:
  void SpawnEnemy();
  void OnEnemyDied(NewEnemy& _Enemy);
  void RefreshRespawnDelay();
  glm::vec3 Snap(const glm::vec3& _Point) const;
  static eng::Routine RewardJump(EnemySpot* _Self, eng::Ref<Currency> _Unit, glm::vec3 _Launch, glm::vec3 _Landing);

  bool m_IsWaitingRespawn = false;
  float m_RemainingRespawnTime = 0;
  float m_RuntimeRespawnDelay = 0;
  eng::Ref<NewEnemy> m_EnemyInstance;
  eng::ScopedConnection m_EnemyConnection;
  bool m_PlayerIsInTrigger = false;
  bool m_TemplateErrorLogged = false;
};

}  // namespace game
