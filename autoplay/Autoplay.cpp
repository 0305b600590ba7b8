/*
 * Drives one autoplay run from the world's frame stages. Until an end reason is set, each Events
 * stage reads the progress on screen, passes it to the watcher, which shares the run report, and
 * then lets the agent step. Nothing is stepped before the game reports that it is playing. Ending
 * stores a reason, which stops further frames and later decides the exit status.
 */
#include "autoplay/Autoplay.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace autoplay {

// The agent is built from the view, the finger and the stored options, so those members must stay
// declared before it.
Autoplay::Autoplay(eng::World& _World, std::unique_ptr<IScreenView> _View, Finger::Sink _Sink, AutoplayOptions _Options)
    : m_World(_World),
      m_View(std::move(_View)),
      m_Options(std::move(_Options)),
      m_Finger(std::move(_Sink)),
      m_Agent(*m_View, m_Finger, m_Options.seed),
      m_Watcher(m_Report) {
  m_Agent.OnStuck([this](double _Time, const glm::vec3& _Where, const std::string& _Why) {
    m_Report.Stuck(_Time, m_Planet, _Where, _Why);
    char text[96];
    std::snprintf(text, sizeof text, "[Autoplay] stuck at (%.1f, %.1f) for %.0f s: ", static_cast<double>(_Where.x),
                  static_cast<double>(_Where.z), Agent::c_StuckSeconds);
    // The reason is appended outside the fixed buffer, so a long one is not cut off.
    eng::Log::Warning(text + _Why);
  });
}

bool Autoplay::Open(std::string& _Error) { return m_Options.reportPath.empty() || m_Report.Open(m_Options.reportPath, _Error); }

void Autoplay::OnStage(eng::FrameStage _Stage) {
  if (_Stage == eng::FrameStage::Events && !Finished()) Frame();
}

void Autoplay::Frame() {
  const double now = m_World.GetTime().Now();
  const ProgressSight progress = m_View->Progress();
  if (!m_Started) {
    if (!progress.playing) {
      if (now > m_Options.startTimeout)
        End("cannot start", "the game did not let the player play within " + std::to_string(static_cast<int>(m_Options.startTimeout)) +
                                " s (no planet loaded)");
      return;
    }
    m_Started = true;
    m_Planet = progress.planet;
    if (progress.needCount == 0 && progress.resourceCount == 0) {
      End("cannot start", "planet " + std::to_string(progress.planet) + " is empty: no resource to harvest, no price to pay");
      return;
    }
    m_Report.Start(now, m_Planet, m_Options.seed);
    eng::Log::Message("[Autoplay] playing planet " + std::to_string(m_Planet) + " with seed " + std::to_string(m_Options.seed));
  }
  // While play is interrupted the last planet is kept, so stuck and end records still name it.
  if (progress.playing) m_Planet = progress.planet;
  // Progress is noted before the step, because the step checks the stuck clock.
  if (m_Watcher.Watch(now, progress)) m_Agent.NoteProgress(now);
  m_Agent.Step();
  if (m_Agent.GaveUp()) End("stuck", m_Agent.Doing());
}

void Autoplay::End(const std::string& _Reason, const std::string& _Why) {
  m_EndReason = _Reason;
  m_Why = _Why;
  m_Report.End(m_World.GetTime().Now(), m_Planet, _Reason, m_Agent.LastPosition(), _Why);
  if (_Reason == "cannot start") eng::Log::Error("[Autoplay] cannot start: " + _Why);
  else if (_Reason == "stuck") eng::Log::Warning("[Autoplay] gave up: " + _Why);
  // "time" comes from Finish(), whose caller is already ending the run, so the handler is not
  // told.
  if (m_OnFinished && _Reason != "time") m_OnFinished();
}

int Autoplay::Finish() {
  if (!Finished()) End("time", "");
  eng::Log::Message("[Autoplay] summary:");
  for (const std::string& line : m_Report.Summary()) eng::Log::Message("[Autoplay] " + line);
  if (m_EndReason == "cannot start") return c_CannotStart;
  if (m_EndReason == "stuck") return c_Stuck;
  return 0;
}

}  // namespace autoplay
