/*
 * Answers each advert request from a script: Present records it, then either parks its callback
 * for Complete or calls it before returning.
 */
#include "game/services/ScriptedAdPresenter.h"

#include "engine/core/Log.h"

namespace game::services {

const char* AdOutcomeWords(AdOutcome outcome) {
  switch (outcome) {
    case AdOutcome::Finished: return "watched to the end";
    case AdOutcome::ClosedEarly: return "closed early";
    case AdOutcome::Failed: return "failed";
  }
  return "failed";
}


void ScriptedAdPresenter::Present(const AdRequest& request, std::function<void(AdOutcome)> done) {
  m_Requests.push_back(request);
  // A held advert uses up no queued outcome, and switching holding off later does not release it.
  if (m_Holding) {
    m_Held.push_back(std::move(done));
    return;
  }
  AdOutcome outcome = m_Default;
  if (!m_Queued.empty()) {
    outcome = m_Queued.front();
    m_Queued.pop_front();
  }
  eng::Log::Message(std::string("[Ads] ") + request.placementName + " " + AdOutcomeWords(outcome) + " (scripted)");
  done(outcome);
}

bool ScriptedAdPresenter::Complete(AdOutcome outcome) {
  if (m_Held.empty()) return false;
  // The callback leaves m_Held before it runs, so it may itself present or complete another
  // advert.
  auto done = std::move(m_Held.front());
  m_Held.pop_front();
  done(outcome);
  return true;
}

}  // namespace game::services
