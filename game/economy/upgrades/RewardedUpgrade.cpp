/*
 * Counts and spends tickets on the player's stack, and answers a video request with a warning and
 * the failure action.
 */
#include "game/economy/upgrades/RewardedUpgrade.h"

#include "engine/core/Log.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"

namespace game {

namespace {

// Null when the player, the stack or the ticket kind is missing, so one test lets callers
// dereference m_RVTicketData.
PlayerStack* TicketStack() {
  Player* player = Player::Instance();
  PlayerStack* stack = player ? player->m_Stack.Get() : nullptr;
  return stack && stack->m_RVTicketData ? stack : nullptr;
}

}  // namespace

bool RewardedUpgrade::HasTicket() {
  const PlayerStack* stack = TicketStack();
  return stack && stack->GetCurrencyCount(*stack->m_RVTicketData) > 0;
}

bool RewardedUpgrade::UseTicket() {
  PlayerStack* stack = TicketStack();
  return stack && stack->SpendCurrency(*stack->m_RVTicketData, 1) == 1;
}

bool RewardedUpgrade::IsVideoAvailable() { return false; }

void RewardedUpgrade::ShowVideo(const std::string& _Placement, std::function<void()> /*_OnSuccess*/,
                                std::function<void()> _OnFailure) {
  eng::Log::Warning("[AdManager] No rewarded video can be shown for " + _Placement);
  // Runs before ShowVideo returns, so the caller must be ready for it during the call.
  if (_OnFailure) _OnFailure();
}

}  // namespace game
