/*
 * Pays a currency reward. The reward's value, multiplied by the days granted, goes through
 * Receive, which credits the player when one exists and the save otherwise. A grant also sends a
 * resource event to the tracker; a restore takes the same path without one.
 */
#include "game/shop/rewards/ShopReward_Resources.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/framework/feedback/tracking/TrackerManager.h"
#include "game/player/Player.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_RECORD(ShopReward_Resources);

namespace {
constexpr long long c_Most = std::numeric_limits<int>::max();
}

int ShopReward_Resources::GetValue() const { return m_UseMorvelCompact ? GetMorvelCompactValue() : m_Amount; }

void ShopReward_Resources::Receive(const CurrencyData& _Data, long long _Amount) {
  // Zero and negative amounts end here as 0, so a reward can never take currency away.
  const int amount = static_cast<int>(std::clamp(_Amount, 0LL, c_Most));
  if (amount <= 0) return;
  if (Player* player = Player::Instance()) {
    player->GiveCurrency(_Data, amount);
    return;
  }
  SaveManager* save = SaveManager::Instance();
  // The save is only used for soft and hard currency; with no player, another kind is logged and
  // dropped.
  if (!save || !(_Data.m_IsSoftCurrency || _Data.m_IsHardCurrency)) {
    eng::Log::Warning("[IAPManager] No astronaut to receive " + std::to_string(amount) + " " + _Data.Id());
    return;
  }
  // Added in 64 bits and capped before the cast: 2147483000 plus 1000 is stored as 2147483647
  // instead of overflowing.
  const long long total = static_cast<long long>(save->GetCurrency(_Data.m_SaveKey, _Data.m_IsSoftCurrency, _Data.m_IsHardCurrency)) + amount;
  save->SetCurrency(_Data.m_SaveKey, static_cast<int>(std::min(total, c_Most)), _Data.m_IsSoftCurrency, _Data.m_IsHardCurrency);
}

void ShopReward_Resources::GiveRewardTimes(int _Days) const {
  if (!m_CurrencyData || _Days <= 0) return;
  // The cap keeps the cast for the tracker exact: 1000000000 for 3 days becomes 2147483647 in both
  // places.
  const long long amount = std::min(static_cast<long long>(GetValue()) * _Days, c_Most);
  Receive(*m_CurrencyData, amount);
  if (TrackerManager* tracker = TrackerManager::Instance())
    tracker->SendResourceEvent(services::ResourceFlowType::Source, m_CurrencyData->m_IsHardCurrency ? "Hard" : "Soft",
                               static_cast<int>(amount), ItemType(), m_CurrencyData->m_SaveKey);
}

void ShopReward_Resources::RestoreReward() const {
  if (m_CurrencyData && (m_CurrencyData->m_IsSoftCurrency || m_CurrencyData->m_IsHardCurrency))
    Receive(*m_CurrencyData, GetValue());
}

void ShopReward_Resources::PlayAnimation() const {
  if (m_CurrencyData) PlayRow(m_CurrencyData->m_Icon, GetValue());
}

}  // namespace game
