#include "game/services/ScriptedAdPresenter.h"

namespace game::services {

void ScriptedAdPresenter::Present(const AdRequest& request, std::function<void(AdOutcome)> done) {
  m_Requests.push_back(request);
  if (m_Holding) {
    m_Held.push_back(std::move(done));
    return;
  }
  AdOutcome outcome = m_Default;
  if (!m_Queued.empty()) {
    outcome = m_Queued.front();
    m_Queued.pop_front();
  }
  done(outcome);
}

bool ScriptedAdPresenter::Complete(AdOutcome outcome) {
  if (m_Held.empty()) return false;
  auto done = std::move(m_Held.front());
  m_Held.pop_front();
  done(outcome);
  return true;
}

}  // namespace game::services
