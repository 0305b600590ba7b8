/*
 * Turns each co_await into a wait filed with the scheduler, and passes ownership of the coroutine
 * frame from the Routine object to its shared state. An awaiter first asks whether it must wait at
 * all, then files the wait, and on resuming reports how a join ended.
 */
#include "engine/routine/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/routine/Scheduler.h"

namespace eng {

void Routine::promise_type::unhandled_exception() noexcept {
  std::string where = state->host ? " on '" + state->host->GetObject().Path() + "'" : "";
  try {
    // Rethrown to reach the exception's text. It goes no further, and `completed` stays false.
    throw;
  } catch (const std::exception& e) {
    Log::Error("a routine" + where + " stopped on an exception: " + e.what());
  } catch (...) {
    Log::Error("a routine" + where + " stopped on an exception");
  }
}

detail::WaitAwaiter Routine::promise_type::await_transform(Routine&& sub) {
  // The sub-routine's first step runs inside this call; if it also ends there, the join does not
  // suspend.
  RoutineHandle handle = state->host ? state->host->StartRoutine(std::move(sub)) : state->scheduler->Start(std::move(sub), nullptr);
  return detail::WaitAwaiter(state.get(), RoutineState::Wait::Join, 0, {}, handle.State());
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (m_Handle) m_Handle.destroy();
    m_Handle = std::exchange(other.m_Handle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (m_Handle) m_Handle.destroy();  // never started
}

std::shared_ptr<RoutineState> Routine::Release() {
  if (!m_Handle) return nullptr;
  auto state = m_Handle.promise().state;
  // The promise shares ownership of this state, so the two keep each other until Scheduler::Finish
  // destroys the frame.
  state->frame = m_Handle;
  m_Handle = {};
  return state;
}

namespace detail {

bool WaitAwaiter::await_ready() {
  if (self->stopped) return false;  // suspend for good
  switch (kind) {
    case RoutineState::Wait::Until: return !condition || condition();
    case RoutineState::Wait::Join: return !joined || !joined->Alive();
    default: return false;
  }
}

void WaitAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
  // Filed nowhere: Scheduler::Resume sees `stopped` once control returns and frees the frame.
  if (self->stopped) return;
  self->wait = kind;
  self->condition = std::move(condition);
  self->scheduler->Suspend(*self, seconds, joined.get());
}

bool WaitAwaiter::await_resume() const noexcept {
  if (kind != RoutineState::Wait::Join) return true;
  return joined && joined->completed;
}

}  // namespace detail
}  // namespace eng
