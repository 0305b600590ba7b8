#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/combat/enemies/EnemyBase.h"
#include "game/economy/zones/ITrigger.h"

namespace eng {
class Object;
class SphereVolume;
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class CurrencyData;

// A guard kept alive by an enemy spot. It idles on its spot inside a ring marked on the ground;
// when the player walks into the ring it notices him (its first shot comes after a short delay),
// chases and shoots him, and walks back once he is out of reach. Killed, it drops its reward
// around itself through its spot. Its life follows the permanent enemy-life bonus.
class NewEnemy : public EnemyBase, public ITrigger {
 public:
  using State = EnemyBase::State;
  // Save key of the permanent bonus that changes every guard's life.
  static constexpr const char* c_LifeBonusKey = "PermaBonus_EnemyLife";

  eng::Signal<NewEnemy&, bool> onDied;
  eng::Signal<NewEnemy&> onHit;

  eng::Ref<eng::Object> m_BagModel;
  const eng::Template* m_TriggerZoneTemplate = nullptr;
  eng::Ref<eng::SphereVolume> m_TriggerCollider;
  float m_TriggerRadius = 5;
  float m_StartAttackDelay = 0.6f;
  const CurrencyData* m_RewardData = nullptr;
  int m_BaseRewardAmount = 3;

  static void BindFields(eng::Fields<NewEnemy>& f);

  // IAttack.
  void TakeDamage(IAttack* _Attacker, float _Damage) override;

  // ITrigger, on its aggro volume.
  bool IsActive() const override;
  bool IsSafeZone() const override { return false; }
  void OnEnter() override;
  void OnStopInside() override {}
  void OnExit() override {}

  // A permanent bonus was taken: the life multiplier may have changed.
  void OnPermaBonusActivated(const std::string& _BonusKey);

  eng::Object* GetTriggerZone() const { return m_TriggerZoneInstance.Get(); }

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnTeardown() override;

  void OnStateEntered(State _OldState, State _NewState) override;
  float ReturnTolerance() const override { return 0; }
  bool FacesInThreeDimensions() const override { return false; }
  bool ScalesBullets() const override { return true; }

 private:
  float LifeMultiplier() const;
  void EnableAggro(bool _Enable);

  eng::Ref<eng::Object> m_TriggerZoneInstance;
  bool m_HasBegun = false;
};

}  // namespace game
