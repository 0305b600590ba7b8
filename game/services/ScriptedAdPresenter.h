#pragma once
#include <deque>
#include <vector>

#include "game/services/AdPresenter.h"

namespace game::services {

// The advert presenter of headless runs and tests: each advert ends at once with the next scripted
// outcome, or with the default one (watched to the end) when no outcome is queued. With holding
// on, adverts stay on "screen" until the test ends them with Complete.
class ScriptedAdPresenter final : public AdPresenter {
 public:
  void Present(const AdRequest& request, std::function<void(AdOutcome)> done) override;
  void SetBannerVisible(bool visible) override { m_BannerVisible = visible; }

  void SetDefaultOutcome(AdOutcome outcome) { m_Default = outcome; }
  void QueueOutcome(AdOutcome outcome) { m_Queued.push_back(outcome); }
  void SetHolding(bool holding) { m_Holding = holding; }
  // Ends the oldest held advert; false when none is held.
  bool Complete(AdOutcome outcome);

  const std::vector<AdRequest>& Requests() const { return m_Requests; }
  bool BannerVisible() const { return m_BannerVisible; }
  std::size_t HeldCount() const { return m_Held.size(); }

 private:
  AdOutcome m_Default = AdOutcome::Finished;
  std::deque<AdOutcome> m_Queued;
  bool m_Holding = false;
  bool m_BannerVisible = false;
  std::vector<AdRequest> m_Requests;
  std::deque<std::function<void(AdOutcome)>> m_Held;
};

}  // namespace game::services
