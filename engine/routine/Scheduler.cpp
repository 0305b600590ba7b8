/*
 * Runs routines one step at a time, from one co_await to the next. A step that waits comes back
 * through Suspend, which files the state in a list, or with the routine it joins; ResumeFrame and
 * ResumeEndOfFrame later take it from there to Resume. Finish frees the frame and moves joiners to
 * m_Ready, which both passes drain. A stopped routine may stay listed until a pass reaches and
 * drops it.
 */
#include "engine/routine/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace eng {

Scheduler::~Scheduler() {
  // Whatever still waits belongs to hosts that outlive the world's teardown; free the frames.
  for (auto* list : {&m_Waiting, &m_EndOfFrame, &m_Ready}) {
    auto states = std::move(*list);
    for (auto& s : states)
      if (s->frame) {
        s->stopped = true;
        Finish(*s);
      }
  }
}

RoutineHandle Scheduler::Start(Routine routine, Component* host) {
  std::shared_ptr<RoutineState> state = routine.Release();
  if (!state) return {};
  // Set before the first step, whose first wait already needs the scheduler.
  state->scheduler = this;
  state->host = host;
  if (host) host->m_Routines.push_back(state);
  Resume(state);  // the first step runs now
  return RoutineHandle(state);
}

void Scheduler::Stop(RoutineState& state) {
  if (!state.Alive()) return;
  // Destroying the frame drops the promise's reference to this state, which could be the last one.
  auto keep = state.shared_from_this();
  state.stopped = true;
  // A routine stopping itself is finished when it next suspends, never mid-step.
  if (!state.running) Finish(state);
}

void Scheduler::Suspend(RoutineState& state, float seconds, RoutineState* joined) {
  auto self = state.shared_from_this();
  state.waitFrame = m_Time.FrameCount();
  switch (state.wait) {
    // An absolute time: 0.5 s begun at 10 ends at 10.5.
    case RoutineState::Wait::Seconds: state.waitUntil = m_Time.Now() + seconds; break;
    case RoutineState::Wait::RealSeconds: state.waitUntil = m_Time.UnscaledNow() + seconds; break;
    default: break;
  }
  // A join is not polled; Finish on the joined routine wakes it.
  if (state.wait == RoutineState::Wait::Join) joined->joiners.push_back(self);
  else if (state.wait == RoutineState::Wait::EndOfFrame) m_EndOfFrame.push_back(self);
  else m_Waiting.push_back(self);
}

void Scheduler::Resume(const std::shared_ptr<RoutineState>& state) {
  if (!state->Alive() || !state->frame) return;
  auto keep = state;
  state->wait = RoutineState::Wait::None;
  // While this is set, Stop only marks the routine, since a frame must not be destroyed while it
  // executes.
  state->running = true;
  state->frame.resume();
  state->running = false;
  if (state->finished || state->stopped) Finish(*state);
}

void Scheduler::Finish(RoutineState& state) {
  auto keep = state.shared_from_this();
  if (state.frame) {
    auto frame = state.frame;
    // Cleared before the destroy, which runs destructors of the routine's locals, so code reached
    // from there finds no frame to resume or free again.
    state.frame = nullptr;
    frame.destroy();
  }
  state.finished = true;
  state.condition = nullptr;
  auto joiners = std::move(state.joiners);
  state.joiners.clear();
  for (auto& weak : joiners) {
    auto joiner = weak.lock();
    if (joiner && joiner->Alive() && joiner->wait == RoutineState::Wait::Join) {
      // Queued rather than resumed here, so one routine's step does not nest inside another's
      // clean-up.
      joiner->wait = RoutineState::Wait::Ready;
      m_Ready.push_back(joiner);
    }
  }
}

bool Scheduler::Ready(const RoutineState& state) const {
  // Small tolerance so that, say, ten frames of 0.1 s end a one-second wait.
  constexpr double kTolerance = 1e-6;
  // Even a wait of 0 seconds begun in frame 7 holds until frame 8.
  if (m_Time.FrameCount() <= state.waitFrame) return false;
  switch (state.wait) {
    case RoutineState::Wait::NextFrame: return true;
    case RoutineState::Wait::Seconds: return m_Time.Now() + kTolerance >= state.waitUntil;
    case RoutineState::Wait::RealSeconds: return m_Time.UnscaledNow() + kTolerance >= state.waitUntil;
    case RoutineState::Wait::Until: return !state.condition || state.condition();
    default: return false;
  }
}

void Scheduler::ResumeList(std::vector<std::shared_ptr<RoutineState>>& list) {
  // Moved out because a resumed routine may wait again or start others, which adds to `list`
  // during the loop; those are looked at in the next pass.
  auto current = std::move(list);
  list.clear();
  for (auto& s : current) {
    if (!s->Alive()) continue;
    if (Ready(*s)) Resume(s);
    else list.push_back(s);
  }
}

void Scheduler::DrainReady() {
  // Repeats because a resumed joiner may end and wake its own: if A waits for B and B for C, the
  // end of C can finish all three here.
  while (!m_Ready.empty()) {
    auto ready = std::move(m_Ready);
    m_Ready.clear();
    for (auto& s : ready)
      if (s->Alive() && s->wait == RoutineState::Wait::Ready) Resume(s);
  }
}

void Scheduler::ResumeFrame() {
  // Wakes joiners queued since the last pass; the second drain takes those whose routine ended in
  // this one.
  DrainReady();
  ResumeList(m_Waiting);
  DrainReady();
}

void Scheduler::ResumeEndOfFrame() {
  auto current = std::move(m_EndOfFrame);
  m_EndOfFrame.clear();
  for (auto& s : current)
    if (s->Alive() && s->wait == RoutineState::Wait::EndOfFrame) Resume(s);
  DrainReady();
}

// Routines waiting on a join are not counted: a parent joined to a sleeping child adds 1, not 2.
std::size_t Scheduler::WaitingCount() const {
  std::size_t n = 0;
  for (auto& s : m_Waiting)
    if (s->Alive()) ++n;
  for (auto& s : m_EndOfFrame)
    if (s->Alive()) ++n;
  return n;
}

}  // namespace eng
