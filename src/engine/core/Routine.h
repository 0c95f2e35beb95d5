// Waiting routines: C++20 coroutines that a component starts and the runtime resumes
// after a wait. A routine runs at once inside the start call up to its first wait, and
// resumes in the first frame in which its wait is over, after Update.
//
//   engine::Routine Door::Open() {
//     co_await engine::WaitForSeconds{0.5f};
//     ...
//   }
//
// Routines are member functions of components: no capturing lambdas and no reference
// parameters, since the routine outlives the call that made it.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

struct RoutineState;

/// Resumes after this many seconds of game time (stands still while time scale is 0).
struct WaitForSeconds {
  float seconds;
};
/// Resumes after this many seconds of unscaled time.
struct WaitForSecondsRealtime {
  float seconds;
};
/// Resumes in the next frame.
struct NextFrame {};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  /// Gives up ownership of the coroutine frame; the runtime takes it when it starts the routine.
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting another routine runs it at once and resumes the awaiting one when it ends.
  struct ChildAwaiter;
  ChildAwaiter operator co_await() && noexcept;

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct Routine::promise_type {
  RoutineState* state = nullptr;          // shared by a routine and the routines it awaits
  std::coroutine_handle<> continuation;   // the awaiting routine, if any
  std::exception_ptr exception;

  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept {
      auto next = finished.promise().continuation;
      return next ? next : std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { exception = std::current_exception(); }

  // Waits register with the runtime that owns the routine's state.
  struct WaitAwaiter {
    enum class Kind { GameTime, RealTime, Frame };
    Kind kind;
    double seconds;
    bool await_ready() noexcept { return false; }
    void await_suspend(Handle waiting) noexcept;
    void await_resume() noexcept {}
  };
  WaitAwaiter await_transform(WaitForSeconds wait) { return {WaitAwaiter::Kind::GameTime, wait.seconds}; }
  WaitAwaiter await_transform(WaitForSecondsRealtime wait) { return {WaitAwaiter::Kind::RealTime, wait.seconds}; }
  WaitAwaiter await_transform(NextFrame) { return {WaitAwaiter::Kind::Frame, 0}; }
  Routine&& await_transform(Routine&& child) { return std::move(child); }
};

struct Routine::ChildAwaiter {
  Handle child;
  bool await_ready() noexcept { return !child || child.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    child.promise().state = parent.promise().state;
    child.promise().continuation = parent;
    return child;
  }
  void await_resume() {
    if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
  }
};

inline Routine::ChildAwaiter Routine::operator co_await() && noexcept { return ChildAwaiter{handle_}; }

}  // namespace engine
