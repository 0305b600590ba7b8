#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "game/economy/grinding/IGrindable.h"

namespace eng {
class NavBlocker;
class Object;
class Template;
class TriggerVolume;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class Currency;
class Revivable;
class Transformation;

// One resource on the planet (a tree, an ore rock, a fishing spot). Grinders hit it with their
// tool; enough hits complete its current stage, which gives units of its kind that jump onto a ring
// around it, and shows the next, smaller stage. After its last live stage it stays depleted until
// it grows back: a while after the last hit, and never under the player's feet. It only takes hits
// while its revivable is alive.
class GrindCurrency : public eng::Component, public IGrindable {
 public:
  // Save key of the permanent bonus that shortens respawns.
  static constexpr const char* c_RespawnBonusKey = "PermaBonus_ResourceRespawnTime";
  // How far a reward's launch and landing points may be snapped onto the navigation mesh.
  static constexpr float c_RewardSnapDistance = 10;

  // One visual stage, from full to depleted; the last one is the depleted look and is never hit.
  struct GrindStep {
    eng::Ref<eng::Object> m_Container;
    eng::Ref<eng::Object> m_Model;
    int m_HitCount = 3;
    int m_Reward = 1;
    eng::Ref<eng::Object> m_ReviveTransfosContainer;
    eng::Ref<eng::Object> m_DeadTransfosContainer;
    // Run time.
    glm::vec3 m_ModelScale{1};
    std::vector<eng::Ref<Transformation>> m_ReviveTransfos;
    std::vector<eng::Ref<Transformation>> m_DeadTransfos;

    static void BindFields(eng::Fields<GrindStep>& f);

    void Init();
    void SetScale(float _Factor);
    void ResetScale();
    // Plays the stage coming alive (true) or dying (false).
    void Revive(bool _Revive, bool _Immediate);
    void SetVisible(bool _Visible);
  };

  // Designer fields.
  eng::Ref<Revivable> m_Revivable;
  const CurrencyData* m_CurrencyData = nullptr;
  eng::Ref<eng::TriggerVolume> m_Trigger;
  const eng::Template* m_GrindHitFX = nullptr;
  eng::Ref<eng::NavBlocker> m_Blocker;
  eng::Ref<eng::Object> m_RewardSpot;
  std::vector<GrindStep> m_Steps;
  float m_RespawnDelay = 30;
  float m_RespawnSafeRadius = 3;
  float m_PulseDuration = 0.2f;
  float m_PulseFactor = 1.15f;
  eng::Curve m_PulseCurve = *eng::Curve::Preset("pulse");
  float m_RewardJumpDuration = 0.5f;
  float m_RewardWaitingDuration = 0.3f;
  glm::vec2 m_RewardJumpRadiusRange{1, 2};
  float m_RewardJumpHeight = 1.5f;
  eng::Curve m_RewardJumpCurve = *eng::Curve::Preset("arc");

  static void BindFields(eng::Fields<GrindCurrency>& f);

  // IGrindable.
  const CurrencyData* GetCurrencyData() const override { return m_CurrencyData; }
  glm::vec3 GetTriggerPosition() const override;
  glm::vec3 GetGrindPosition() const override;
  bool CanBeGrinded() const override;
  bool GrindHit(const glm::vec3& _From, int _GrindCount, int _MinReward, bool _SpawnReward) override;
  void GrindHitPassive(const glm::vec3& _From) override;

  // Hits the current stage needs for a grinder of power `_GrindCount` (at least 1).
  int ComputeHitCount(int _GrindCount) const;
  // The rule behind ComputeHitCount, for `_StepCount` stages (the depleted one included).
  static int ComputeHitCount(int _BaseHitCount, int _StepCount, int _StepIndex, int _GrindCount);
  // Spawns `_Count` units that jump onto a ring around the resource.
  void GiveReward(int _Count);
  // Back to the full stage, growing visibly when the revivable is alive.
  void Respawn();

  void OnRevived(bool _Revive, bool _Immediate);
  // A permanent bonus was taken: the respawn multiplier may have changed.
  void OnPermaBonusActivated(const std::string& _BonusKey);

  // The object whose distance keeps the resource from growing back (the player by default).
  void SetPlayerTransform(eng::Object* _PlayerTr) { m_PlayerTr.Reset(_PlayerTr); }

  bool IsActive() const { return m_IsActive; }
  int GetStepIndex() const { return m_StepIndex; }
  int GetHitCount() const { return m_HitCount; }
  bool IsRespawning() const { return m_IsRespawning; }
  float GetRuntimeRespawnDelay() const { return m_RuntimeRespawnDelay; }
  // True when the stage list can be ground at all (a live stage and the depleted one).
  bool HasValidSteps() const { return m_Steps.size() >= 2; }

 protected:
  void OnCreate() override;
  void OnTick() override;
  void OnTeardown() override;

 private:
  void RefreshRespawnDelay();
  void SpawnHitFX();
  void StartPulse(int _StepIndex);
  eng::Routine Pulse(int _StepIndex);
  eng::Routine RewardJump(eng::Ref<Currency> _Unit, glm::vec3 _From, glm::vec3 _To);
  glm::vec3 SnapToMesh(const glm::vec3& _Point, bool& _Found) const;
  eng::Object* RewardParent() const;

  eng::Ref<eng::Object> m_PlayerTr;
  bool m_IsActive = false;
  int m_StepIndex = 0;
  int m_HitCount = 0;
  bool m_IsRespawning = false;
  double m_RespawnTime = 0;
  float m_RuntimeRespawnDelay = 0;
  eng::ScopedConnection m_RevivedConnection;
};

}  // namespace game
