#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

class Component;
class Scheduler;
class Routine;

// Waits a routine can co_await. Seconds waits use scaled game time; WaitRealSeconds ignores the
// time scale. Every wait resumes in a later frame than the one it began in, except WaitUntil when
// its condition already holds and waiting for a routine that has already ended.
struct NextFrame {};
struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitEndOfFrame {};

// The shared state of one routine, between its coroutine frame, its host and its handles.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
  enum class Wait { None, NextFrame, Seconds, RealSeconds, Until, EndOfFrame, Join, Ready };

  std::coroutine_handle<> frame;
  Scheduler* scheduler = nullptr;
  Component* host = nullptr;
  Wait wait = Wait::None;
  std::uint64_t waitFrame = 0;  // the frame in which the wait began
  double waitUntil = 0;
  std::function<bool()> condition;
  std::vector<std::weak_ptr<RoutineState>> joiners;
  bool running = false;    // inside a resume right now
  bool finished = false;   // the frame is gone: it completed, failed or was stopped
  bool completed = false;  // it ran to its end
  bool stopped = false;

  bool Alive() const { return !finished && !stopped; }
};

// A handle to a started routine. Empty when starting was refused.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : m_State(std::move(state)) {}
  bool IsRunning() const {
    auto s = m_State.lock();
    return s && s->Alive();
  }
  // True once the routine has run to its end (not when it was stopped).
  bool Completed() const {
    auto s = m_State.lock();
    return s && s->completed;
  }
  explicit operator bool() const { return !m_State.expired(); }
  std::shared_ptr<RoutineState> State() const { return m_State.lock(); }
  void Reset() { m_State.reset(); }

 private:
  std::weak_ptr<RoutineState> m_State;
};

namespace detail {
// The one awaiter behind every wait: it hands the wait to the scheduler and, when the routine has
// been stopped meanwhile, suspends for good so that nothing after the wait runs.
struct WaitAwaiter {
  WaitAwaiter(RoutineState* s, RoutineState::Wait k, float secs = 0, std::function<bool()> cond = {},
              std::shared_ptr<RoutineState> join = {})
      : self(s), kind(k), seconds(secs), condition(std::move(cond)), joined(std::move(join)) {}

  RoutineState* self;
  RoutineState::Wait kind;
  float seconds;
  std::function<bool()> condition;
  std::shared_ptr<RoutineState> joined;

  bool await_ready();
  void await_suspend(std::coroutine_handle<>) noexcept;
  // For a join: true when the awaited routine ran to its end, false when it was stopped.
  bool await_resume() const noexcept;
};
}  // namespace detail

// The return type of a routine: a C++ coroutine run by the world's scheduler on behalf of a host
// component. Write routines as member functions (or functions taking their inputs by value): a
// lambda's captures do not outlive the lambda.
//
//   eng::Routine Currency::Flight(glm::vec3 target) {
//     for (float t = 0; t < 1; t += GetTime().Delta() / m_Duration) { ...; co_await eng::NextFrame{}; }
//     co_await eng::WaitSeconds{0.05f};
//   }
//   StartRoutine(Flight(target));
class Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      state->finished = true;
      return {};
    }
    void return_void() noexcept { state->completed = !state->stopped; }
    void unhandled_exception() noexcept;

    detail::WaitAwaiter await_transform(NextFrame) { return detail::WaitAwaiter(state.get(), RoutineState::Wait::NextFrame); }
    detail::WaitAwaiter await_transform(WaitSeconds w) { return detail::WaitAwaiter(state.get(), RoutineState::Wait::Seconds, w.seconds); }
    detail::WaitAwaiter await_transform(WaitRealSeconds w) {
      return detail::WaitAwaiter(state.get(), RoutineState::Wait::RealSeconds, w.seconds);
    }
    detail::WaitAwaiter await_transform(WaitUntil w) {
      return detail::WaitAwaiter(state.get(), RoutineState::Wait::Until, 0, std::move(w.condition));
    }
    detail::WaitAwaiter await_transform(WaitEndOfFrame) { return detail::WaitAwaiter(state.get(), RoutineState::Wait::EndOfFrame); }
    // Waits for another routine to end (ran to its end or stopped).
    detail::WaitAwaiter await_transform(const RoutineHandle& other) {
      return detail::WaitAwaiter(state.get(), RoutineState::Wait::Join, 0, {}, other.State());
    }
    // Starts a sub-routine on the same host and waits for it.
    detail::WaitAwaiter await_transform(Routine&& sub);
  };

  Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

 private:
  friend class Scheduler;
  explicit Routine(std::coroutine_handle<promise_type> h) : m_Handle(h) {}
  // Gives the coroutine frame to its state; the Routine object is empty afterwards.
  std::shared_ptr<RoutineState> Release();

  std::coroutine_handle<promise_type> m_Handle;
};

}  // namespace eng
