#pragma once
#include <functional>
#include <string>

namespace game {

class PlayerStack;

// How every rewarded offer is paid: with a rewarded-video ticket when the astronaut carries one,
// otherwise with a rewarded video from the advert controller. Tickets are a carried currency kind
// (the stack's m_RVTicketData); the shop's manager, when the scene has one, keeps the ticket count
// behind the same two calls. A grant paid either way is written to storage at once.
class RVPayment {
 public:
  // The carried stack that holds the tickets, or nullptr when there is none.
  static PlayerStack* TicketStack();
  static bool HasRVTicket();
  // Spends one ticket; false when none was carried.
  static bool UsedRVTicket();
  // A rewarded video could be shown now.
  static bool IsRVAvailable();

  // Pays for an offer: a ticket runs `_OnGranted(true)` at once (the ticket is spent first), a
  // video runs `_OnGranted(false)` once watched or `_OnFailed` when it could not be shown; closed
  // early it runs neither. Without an advert controller the request fails at once.
  static void Request(const std::string& _Placement, std::function<void(bool _FromTicket)> _OnGranted,
                      std::function<void()> _OnFailed);
};

}  // namespace game
