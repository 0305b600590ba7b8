#pragma once
#include <deque>
#include <string>
#include <vector>

#include "game/services/PurchaseConfirmer.h"

namespace game::services {

// The confirmation step of headless runs and tests: each purchase is decided at once with the
// next scripted decision, or the default one (approve). With holding on, purchases wait for the
// test to decide them with Decide.
class ScriptedPurchaseConfirmer final : public PurchaseConfirmer {
 public:
  void Confirm(const StoreProduct& product, std::function<void(PurchaseDecision)> done) override;

  void SetDefaultDecision(PurchaseDecision decision) { m_Default = decision; }
  void QueueDecision(PurchaseDecision decision) { m_Queued.push_back(decision); }
  void SetHolding(bool holding) { m_Holding = holding; }
  bool Decide(PurchaseDecision decision);

  const std::vector<std::string>& Requests() const { return m_Requests; }

 private:
  PurchaseDecision m_Default = PurchaseDecision::Approve;
  std::deque<PurchaseDecision> m_Queued;
  bool m_Holding = false;
  std::vector<std::string> m_Requests;
  std::deque<std::function<void(PurchaseDecision)>> m_Held;
};

}  // namespace game::services
