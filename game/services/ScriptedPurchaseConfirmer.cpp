/*
 * Decides purchases from a script, either inside Confirm or, while holding, when Decide is called.
 */
#include "game/services/ScriptedPurchaseConfirmer.h"

namespace game::services {

void ScriptedPurchaseConfirmer::Confirm(const StoreProduct& product, std::function<void(PurchaseDecision)> done) {
  m_Requests.push_back(product.Sku);
  if (m_Holding) {
    m_Held.push_back(std::move(done));
    return;
  }
  PurchaseDecision decision = m_Default;
  if (!m_Queued.empty()) {
    decision = m_Queued.front();
    m_Queued.pop_front();
  }
  done(decision);
}

bool ScriptedPurchaseConfirmer::Decide(PurchaseDecision decision) {
  if (m_Held.empty()) return false;
  // Taken off the queue first, so the callback can start or decide another purchase without
  // meeting itself again.
  auto done = std::move(m_Held.front());
  m_Held.pop_front();
  done(decision);
  return true;
}

}  // namespace game::services
