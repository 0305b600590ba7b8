#pragma once
#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/combat/IAttack.h"
#include "game/economy/currency/CurrencyPack.h"
#include "game/framework/SingletonMB.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

class Player;

// The register of everything that fights on the planet (the astronaut and the guards), and the
// paymaster of the guards that pay their reward straight into the player's stack. Combatants
// register when created and unregister when destroyed; destroyed ones are dropped on the way.
class AttackManager : public SingletonMB<AttackManager> {
 public:
  // Seconds between two reward packs.
  static constexpr float c_RewardPackDelay = 0.2f;

  static void BindFields(eng::Fields<AttackManager>& f);

  void RegisterAttack(IAttack& _Attack);
  void UnregisterAttack(IAttack& _Attack);
  // The living combatant of another team than `_Team` nearest to `_From` (three-dimensional
  // distance) within `_Range`; on equal distance the one registered first. None when no one fits.
  IAttack* FindNearestAttack(int _Team, const glm::vec3& _From, float _Range) const;
  // Pays the packs to the player, one every c_RewardPackDelay seconds, each flying from `_From`.
  void GiveReward(const glm::vec3& _From, const std::vector<CurrencyPack>& _Packs);

  std::size_t GetAttackCount() const;
  // Every registered combatant, in registration order (entries of destroyed ones test false).
  const std::vector<eng::Ref<IAttack>>& GetAttacks() const { return m_Attacks; }

 protected:
  void OnCreate() override;

 private:
  static eng::Routine Reward(AttackManager* _Self, glm::vec3 _From, std::vector<CurrencyPack> _Packs);
  void PayPack(const glm::vec3& _From, const CurrencyPack& _Pack);

  std::vector<eng::Ref<IAttack>> m_Attacks;
  eng::Ref<Player> m_Player;
};

}  // namespace game
