#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "autoplay/agent/Agent.h"
#include "autoplay/input/Finger.h"
#include "autoplay/report/ProgressWatcher.h"
#include "autoplay/report/RunReport.h"
#include "autoplay/view/IScreenView.h"
#include "engine/core/World.h"

namespace autoplay {

struct AutoplayOptions {
  std::uint32_t seed = 1;
  std::string reportPath{};  // JSON lines; empty: the summary in the log only
  // Game seconds the game may take to let the player play before the agent says it cannot start.
  double startTimeout = 120;
};

// The autoplay driver of a world: once a frame, at the start of the frame, the agent looks at the
// screen and moves its finger, and the run report measures what happened. The finger's events
// reach the game through `_Sink` (the input queue: applied at the next frame's start, exactly as a
// touch). Add it after the input module, so the game sees each frame's input before the agent
// looks.
class Autoplay final : public eng::WorldSystem {
 public:
  // Exit statuses of an autoplay run.
  static constexpr int c_CannotStart = 1;
  static constexpr int c_Stuck = 3;

  Autoplay(eng::World& _World, std::unique_ptr<IScreenView> _View, Finger::Sink _Sink, AutoplayOptions _Options);

  // Opens the report file; false with `_Error` set when it cannot be written.
  bool Open(std::string& _Error);
  void OnStage(eng::FrameStage _Stage) override;

  // The run should end now: the agent gave up, or the game never let it play.
  bool Finished() const { return !m_EndReason.empty(); }
  // Called once when the run ends early (a window closes itself with it).
  void OnFinished(std::function<void()> _Handler) { m_OnFinished = std::move(_Handler); }
  // Ends the report (as "time" when nothing ended it before), writes the summary to the log and
  // returns the exit status: 0, c_Stuck or c_CannotStart.
  int Finish();

  const RunReport& Report() const { return m_Report; }
  const Agent& GetAgent() const { return m_Agent; }

 private:
  void Frame();
  void End(const std::string& _Reason, const std::string& _Why);

  eng::World& m_World;
  std::unique_ptr<IScreenView> m_View;
  AutoplayOptions m_Options;
  Finger m_Finger;
  Agent m_Agent;
  RunReport m_Report;
  ProgressWatcher m_Watcher;
  bool m_Started = false;
  int m_Planet = 0;
  std::string m_EndReason;
  std::string m_Why;
  std::function<void()> m_OnFinished;
};

}  // namespace autoplay
