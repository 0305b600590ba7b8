/*
 * Picks how an upgrade is paid, trying currency, then one ticket, then a video request, and stops
 * at the first that applies. The passed action must raise the level itself, since nothing here
 * calls Upgrade on the record.
 */
#include "game/economy/upgrades/LevelUpgradePurchase.h"

#include "engine/core/Log.h"
#include "game/economy/upgrades/LevelUpgradeData.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"

namespace game {

bool LevelUpgradePurchase::CanOffer(const LevelUpgradeData& _Data, const eng::Object& _Object) {
  return _Data.IsUnlocked(_Object) && !_Data.IsMax(_Object);
}

void LevelUpgradePurchase::Buy(const LevelUpgradeData& _Data, const eng::Object& _Object, const std::string& _RVPlacement,
                               const std::function<void()>& _Upgrade) {
  if (!CanOffer(_Data, _Object)) return;
  if (_Data.CanUpgrade(_Object)) {
    // Charged before the action runs, because the price is looked up from the current level.
    _Data.SpendCurrencyNeeds(_Object);
    _Upgrade();
    return;
  }
  Player* player = Player::Instance();
  PlayerStack* stack = player ? player->m_Stack.Get() : nullptr;
  if (stack && stack->m_RVTicketData && stack->GetCurrencyCount(*stack->m_RVTicketData) > 0) {
    // The upgrade depends on a ticket really leaving the stack; if none does, the press ends
    // without asking for a video.
    if (stack->SpendCurrency(*stack->m_RVTicketData, 1) == 1) _Upgrade();
    return;
  }
  RequestRewardedVideo(_RVPlacement, _Upgrade);
}

void LevelUpgradePurchase::RequestRewardedVideo(const std::string& _Placement, const std::function<void()>& _OnGranted) {
  (void)_OnGranted;
  eng::Log::Warning("[AdManager] No rewarded video can be shown for " + _Placement);
}

}  // namespace game
