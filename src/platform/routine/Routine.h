#pragma once

#include "platform/compat/Coroutine.h"

#include <cstdint>
#include <exception>
#include <utility>

namespace esc {

// Names a started routine. A default handle names none; a handle whose routine has ended
// simply stops naming anything.
struct RoutineHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  bool isSet() const { return generation != 0; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

enum class WaitKind { NextFrame, ScaledSeconds, UnscaledSeconds, EndOfFrame, RoutineEnd };

struct WaitRequest {
  WaitKind kind = WaitKind::NextFrame;
  double seconds = 0;
  RoutineHandle other;
};

// A timed routine: a coroutine that `co_await`s waits. It is written as a function returning
// Routine and handed to Component::startRoutine, which runs its first step at once.
class Routine {
public:
  struct promise_type {
    WaitRequest wait;
    std::exception_ptr failure;  // what ended the routine, for the scheduler to log

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() noexcept { failure = std::current_exception(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine over to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }

private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// What a routine can wait for.
struct WaitAwaiter {
  WaitRequest request;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const noexcept { routine.promise().wait = request; }
  void await_resume() const noexcept {}
};

namespace Wait {
// Scaled game seconds; a wait of 0 or less resumes on the next frame. Frozen at time scale 0.
inline WaitAwaiter seconds(double s) { return {{WaitKind::ScaledSeconds, s, {}}}; }
// Real seconds, whatever the time scale.
inline WaitAwaiter realSeconds(double s) { return {{WaitKind::UnscaledSeconds, s, {}}}; }
// After this frame's updates, layout and routines: the last point of the frame.
inline WaitAwaiter endOfFrame() { return {{WaitKind::EndOfFrame, 0, {}}}; }
inline WaitAwaiter nextFrame() { return {{WaitKind::NextFrame, 0, {}}}; }
// Until another routine has ended (at once, on the next resume point, if it already has).
inline WaitAwaiter routine(RoutineHandle other) { return {{WaitKind::RoutineEnd, 0, other}}; }
}  // namespace Wait

}  // namespace esc
