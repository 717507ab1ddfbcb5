#pragma once
// Routines: code that waits across frames, written as C++ coroutines.
//
//   engine::Routine Door::Open() {
//     co_await engine::WaitSeconds{4};        // game time; stands still at time scale 0
//     co_await engine::NextFrame{};
//     co_await engine::WaitUntil{[this] { return op->isDone(); }};
//   }
//   startRoutine(Open());
//
// A routine runs at once up to its first wait; the world resumes it, in the frame's routine phase,
// once its wait is over. It belongs to the component that started it and ends with it.
#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

struct RoutineWait {
  enum class Kind { None, Seconds, RealSeconds, NextFrame, Until };
  Kind kind = Kind::None;
  double seconds = 0;
  std::function<bool()> until;
  double deadline = -1;  // filled by the world when the wait starts
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  /// Hands the coroutine over (to the world).
  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits this many seconds of game time.
struct WaitSeconds {
  double seconds;
  detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::Seconds, seconds, {}}}; }
};
/// Waits this many seconds of unscaled time (goes on while the game is paused).
struct WaitRealSeconds {
  double seconds;
  detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::RealSeconds, seconds, {}}}; }
};
/// Waits for the next frame.
struct NextFrame {
  detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::NextFrame, 0, {}}}; }
};
/// Waits until the condition holds (checked once a frame).
struct WaitUntil {
  std::function<bool()> condition;
  detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::Until, 0, condition}}; }
};

}  // namespace engine
