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

#include <exception>
#include <utility>

// The browser build's libc++ 13 has the coroutine library only as the Coroutines TS.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif

// Awaiting a routine hands control straight to it and, when it ends, back to the routine
// awaiting it (symmetric transfer). WebAssembly without tail calls cannot do that: there
// the awaited routine is resumed on the stack of the one awaiting it, and the awaiting one
// on the stack of the one that ends.
#if defined(__wasm__) && !defined(__wasm_tail_call__)
#define SP_ROUTINE_SYMMETRIC_TRANSFER 0
#else
#define SP_ROUTINE_SYMMETRIC_TRANSFER 1
#endif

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
  using Handle = coro::coroutine_handle<promise_type>;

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
  coro::coroutine_handle<> continuation;   // the awaiting routine, if any
  std::exception_ptr exception;

  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  coro::suspend_always initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
#if SP_ROUTINE_SYMMETRIC_TRANSFER
    coro::coroutine_handle<> await_suspend(Handle finished) noexcept {
      auto next = finished.promise().continuation;
      return next ? next : coro::noop_coroutine();
    }
#else
    void await_suspend(Handle finished) noexcept {
      // The awaiting routine may destroy this one's frame as it goes on: nothing here is
      // touched after the resume.
      auto next = finished.promise().continuation;
      if (next) next.resume();
    }
#endif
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
#if SP_ROUTINE_SYMMETRIC_TRANSFER
  coro::coroutine_handle<> await_suspend(Handle parent) noexcept {
    child.promise().state = parent.promise().state;
    child.promise().continuation = parent;
    return child;
  }
#else
  // Runs the child up to its first wait. A child that ends before waiting lets the parent
  // go on at once (false: not suspended); one that waits resumes the parent when it ends.
  bool await_suspend(Handle parent) noexcept {
    child.promise().state = parent.promise().state;
    child.resume();
    if (child.done()) return false;
    child.promise().continuation = parent;
    return true;
  }
#endif
  void await_resume() {
    if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
  }
};

inline Routine::ChildAwaiter Routine::operator co_await() && noexcept { return ChildAwaiter{handle_}; }

}  // namespace engine
