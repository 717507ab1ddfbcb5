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
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

struct RoutineWait {
  enum class Kind { None, Seconds, RealSeconds, NextFrame, Until };
  Kind kind = Kind::None;
  double seconds = 0;
  std::unique_ptr<std::function<bool()>> until;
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

// Everything a co_await expression makes is trivially destructible on purpose: GCC 12 destroys the
// temporaries of a co_await a second time when a suspended routine is destroyed at that point (as
// when a scene change ends it), which is harmless only for objects with nothing to free.
namespace detail {
struct WaitAwaiter {
  RoutineWait::Kind kind;
  double seconds;
  std::function<bool()>* until;  // owned by nobody until the promise takes it
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    RoutineWait& w = h.promise().wait;
    w.kind = kind;
    w.seconds = seconds;
    w.until.reset(until);
    w.deadline = -1;
  }
  void await_resume() const noexcept {}
};
static_assert(std::is_trivially_destructible_v<WaitAwaiter>);
}  // namespace detail

/// Waits this many seconds of game time.
struct WaitSeconds {
  double seconds;
  detail::WaitAwaiter operator co_await() const { return {RoutineWait::Kind::Seconds, seconds, nullptr}; }
};
/// Waits this many seconds of unscaled time (goes on while the game is paused).
struct WaitRealSeconds {
  double seconds;
  detail::WaitAwaiter operator co_await() const { return {RoutineWait::Kind::RealSeconds, seconds, nullptr}; }
};
/// Waits for the next frame.
struct NextFrame {
  detail::WaitAwaiter operator co_await() const { return {RoutineWait::Kind::NextFrame, 0, nullptr}; }
};
/// Waits until the condition holds (checked once a frame). Meant only to be awaited at once:
/// `co_await WaitUntil{[this] { return op->isDone(); }};`
struct WaitUntil {
  std::function<bool()>* condition;
  template <class F>
  WaitUntil(F f) : condition(new std::function<bool()>(std::move(f))) {}
  detail::WaitAwaiter operator co_await() const { return {RoutineWait::Kind::Until, 0, condition}; }
};
static_assert(std::is_trivially_destructible_v<WaitUntil>);

}  // namespace engine
