#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"

namespace eng {

class Time;

// Runs the routines of one world. A routine's first step runs inside Start; later steps resume
// once per frame after the frame hooks (or at the end of the frame for WaitEndOfFrame). Stopping a
// routine destroys its coroutine frame, so the code after its wait never runs; a routine stopped
// while it is running (it deactivated its own object, say) is destroyed at its next wait.
class Scheduler {
 public:
  explicit Scheduler(const Time& time) : m_Time(time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  RoutineHandle Start(Routine routine, Component* host);
  void Stop(RoutineState& state);

  void ResumeFrame();       // after the frame hooks
  void ResumeEndOfFrame();  // after rendering

  std::size_t WaitingCount() const;

 private:
  friend struct detail::WaitAwaiter;
  void Suspend(RoutineState& state, float seconds, RoutineState* joined);
  void Resume(const std::shared_ptr<RoutineState>& state);
  void Finish(RoutineState& state);
  bool Ready(const RoutineState& state) const;
  void DrainReady();
  void ResumeList(std::vector<std::shared_ptr<RoutineState>>& list);

  const Time& m_Time;
  std::vector<std::shared_ptr<RoutineState>> m_Waiting;
  std::vector<std::shared_ptr<RoutineState>> m_EndOfFrame;
  std::vector<std::shared_ptr<RoutineState>> m_Ready;
};

}  // namespace eng
