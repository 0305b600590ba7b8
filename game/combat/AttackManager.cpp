/*
 * Keeps weak entries for the combatants, searches them for targets and pays out rewards.
 * Registration order is preserved because it settles ties in the search. A reward runs as a
 * routine that pays pack by pack, or in one go when the manager is inactive; both ways end in
 * PayPack, which tracks the income and then credits the player.
 */
#include "game/combat/AttackManager.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/player/Player.h"
#include "game/services/Analytics.h"
#include "game/services/Services.h"

namespace game {

ENG_COMPONENT(AttackManager);

void AttackManager::BindFields(eng::Fields<AttackManager>&) {}

void AttackManager::OnCreate() { m_Player.Reset(Player::Instance()); }

// Registering twice keeps the first entry and its place in the order.
void AttackManager::RegisterAttack(IAttack& _Attack) {
  for (const eng::Ref<IAttack>& r : m_Attacks)
    if (r.Get() == &_Attack) return;
  m_Attacks.emplace_back(&_Attack);
}

void AttackManager::UnregisterAttack(IAttack& _Attack) {
  std::erase_if(m_Attacks, [&](const eng::Ref<IAttack>& r) { return !r || r.Get() == &_Attack; });
}

std::size_t AttackManager::GetAttackCount() const {
  return static_cast<std::size_t>(std::count_if(m_Attacks.begin(), m_Attacks.end(), [](const eng::Ref<IAttack>& r) { return bool(r); }));
}

IAttack* AttackManager::FindNearestAttack(int _Team, const glm::vec3& _From, float _Range) const {
  IAttack* best = nullptr;
  // Starts at infinity so the first candidate within range is accepted.
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const eng::Ref<IAttack>& r : m_Attacks) {
    IAttack* attack = r.Get();
    if (!attack || attack->IsDead() || attack->GetAttackTeam() == _Team) continue;
    const float d = glm::distance(attack->GetAttackPosition(), _From);
    // Strictly nearer only: the earlier registered keeps a tie.
    if (d <= _Range && d < bestDistance) {
      bestDistance = d;
      best = attack;
    }
  }
  return best;
}

void AttackManager::GiveReward(const glm::vec3& _From, const std::vector<CurrencyPack>& _Packs) {
  if (_Packs.empty()) return;
  if (GetObject().ActiveInHierarchy()) {
    StartRoutine(Reward(this, _From, _Packs));
  } else {
    // Nothing can wait on an inactive manager: pay at once rather than lose the reward.
    for (const CurrencyPack& pack : _Packs) PayPack(_From, pack);
  }
}

// Takes the position and packs by value: the routine outlives the GiveReward call, whose
// references may be dead after the first wait.
eng::Routine AttackManager::Reward(AttackManager* _Self, glm::vec3 _From, std::vector<CurrencyPack> _Packs) {
  for (std::size_t i = 0; i < _Packs.size(); ++i) {
    _Self->PayPack(_From, _Packs[i]);
    // No wait follows the last pack: three packs are paid at about 0, 0.2 and 0.4 seconds.
    if (i + 1 < _Packs.size()) co_await eng::WaitSeconds{c_RewardPackDelay};
  }
}

void AttackManager::PayPack(const glm::vec3& _From, const CurrencyPack& _Pack) {
  if (!_Pack.m_Data) {
    eng::Log::Error("[AttackManager] A reward pack names no currency kind; skipped");
    return;
  }
  // A negative amount counts as 0: it is still tracked, but the player receives nothing.
  const int amount = std::max(0, _Pack.m_Amount);
  if (services::Services* s = services::Services::Current())
    s->Tracking().TrackResourceEvent(services::ResourceFlowType::Source, "Soft", static_cast<float>(amount), "Ennemies",
                                     _Pack.m_Data->m_SaveKey);
  // Looks the player up again in case none existed at OnCreate or the earlier one is gone.
  if (!m_Player) m_Player.Reset(Player::Instance());
  if (Player* player = m_Player.Get(); player && amount > 0) player->GiveCurrency(*_Pack.m_Data, amount, true, true, _From);
}

}  // namespace game
