#pragma once
#include <vector>

#include "engine/core/Signal.h"
#include "game/combat/enemies/EnemyBase.h"
#include "game/economy/currency/CurrencyPack.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

// A camp guard placed on the planet for good. It stands still until it is shot, then fights back
// like any guard. The player targets it once he comes within its attack range, and lets it go once
// he is beyond its give-up range. Killed, it pays its rewards straight to the player and stays dead
// on every later run (its death is saved as the object state "Enemy" with its parent's name).
class Enemy : public EnemyBase {
 public:
  using State = EnemyBase::State;
  static constexpr const char* c_SavePrefix = "Enemy";

  eng::Signal<Enemy&, bool> onDied;
  eng::Signal<Enemy&> onHit;

  std::vector<CurrencyPack> m_Rewards;

  static void BindFields(eng::Fields<Enemy>& f);

  // Takes `_Target` and chases or shoots it by distance.
  void Attack(IAttack& _Target);

  // IAttack. The first blow makes it notice its attacker.
  void TakeDamage(IAttack* _Attacker, float _Damage) override;

  bool IsPlayerAttacker() const { return m_IsPlayerAttacker; }

 protected:
  void OnCreate() override;
  void OnTick() override;
  void OnTeardown() override;

  void OnStateEntered(State _OldState, State _NewState) override;
  float ReturnTolerance() const override { return 1; }
  bool FacesInThreeDimensions() const override { return true; }
  bool ScalesBullets() const override { return false; }

 private:
  void UpdatePlayerAttacker();
  void SetPlayerAttacker(bool _Registered);

  bool m_IsPlayerAttacker = false;
};

}  // namespace game
