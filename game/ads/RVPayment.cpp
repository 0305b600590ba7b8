/*
 * Pays for a rewarded bonus with a ticket if one can be spent, otherwise with a video through the
 * advert controller. Tickets are handled by IAPManager when there is one, else by the player's
 * stack.
 */
#include "game/ads/RVPayment.h"

#include "engine/core/Log.h"
#include "game/ads/AdManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"
#include "game/save/SaveManager.h"
#include "game/shop/IAPManager.h"

namespace game {

// Also requires the ticket data to be set, since callers dereference it without a check.
PlayerStack* RVPayment::TicketStack() {
  Player* player = Player::Instance();
  PlayerStack* stack = player ? player->m_Stack.Get() : nullptr;
  return stack && stack->m_RVTicketData ? stack : nullptr;
}

bool RVPayment::HasRVTicket() {
  // The shop keeps the ticket count when the scene has one.
  if (const IAPManager* shop = IAPManager::Instance()) return shop->HasRVTicket();
  const PlayerStack* stack = TicketStack();
  return stack && stack->GetCurrencyCount(*stack->m_RVTicketData) > 0;
}

// Despite its name this spends: on the stack path true means one ticket is gone, so call it once
// per bonus.
bool RVPayment::UsedRVTicket() {
  if (IAPManager* shop = IAPManager::Instance()) return shop->UsedRVTicket();
  PlayerStack* stack = TicketStack();
  if (!stack || stack->SpendCurrency(*stack->m_RVTicketData, 1) != 1) return false;
  if (SaveManager* save = SaveManager::Instance()) save->StoreCachedFilesSoon();
  return true;
}

bool RVPayment::IsRVAvailable() {
  const AdManager* ads = AdManager::Instance();
  return ads && ads->IsRVAvailable();
}

void RVPayment::Request(const std::string& _Placement, std::function<void(bool)> _OnGranted, std::function<void()> _OnFailed) {
  // The granted action receives true for a ticket and false for a watched video.
  if (UsedRVTicket()) {
    if (_OnGranted) _OnGranted(true);
    if (SaveManager* save = SaveManager::Instance()) save->StoreCachedFilesSoon();
    return;
  }
  AdManager* ads = AdManager::Instance();
  if (!ads) {
    eng::Log::Warning("[Morvel] No advert controller: the rewarded video " + _Placement + " cannot be shown");
    if (_OnFailed) _OnFailed();
    return;
  }
  ads->ShowRV(
      _Placement, [granted = std::move(_OnGranted)] { if (granted) granted(false); }, std::move(_OnFailed));
}

}  // namespace game
