// Timed calls by name and waiting routines: what is due runs after Update, timed calls
// first (by due time, then by the order they were made), then routines (likewise).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Runtime;
struct MethodInfo;

/// One started routine: the top coroutine and what the runtime knows of it.
struct RoutineState {
  std::uint64_t id = 0;
  Component* owner = nullptr;
  std::string name;  // empty when started by value
  Routine::Handle top;
  Runtime* runtime = nullptr;
  int running = 0;      // resumptions in progress (a stop then waits for the resume to return)
  bool stopped = false;
};

class Scheduler {
 public:
  explicit Scheduler(Runtime& runtime) : runtime_(runtime) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // --- Timed calls ---------------------------------------------------------------------
  void Invoke(Component& target, const MethodInfo& method, double delay, double repeat);
  /// Cancels the component's timed calls of this method, or all of them when method is null.
  void CancelInvokes(const Component& target, const MethodInfo* method);
  bool IsInvoking(const Component& target, const MethodInfo* method) const;
  size_t pendingInvokeCount() const { return invokes_.size(); }

  // --- Routines ------------------------------------------------------------------------
  RoutineHandle Start(Component& owner, Routine routine, std::string name);
  void Stop(RoutineHandle handle);
  void StopNamed(const Component& owner, std::string_view name);
  void StopAll(const Component& owner);
  size_t runningRoutineCount() const { return routines_.size(); }

  /// Called by a routine's awaiter when it suspends on a wait.
  void AddWait(RoutineState& state, coro::coroutine_handle<> waiting, Routine::promise_type::WaitAwaiter::Kind kind,
               double seconds);

  /// Runs every timed call and resumes every routine whose wait is over.
  void RunDue();
  /// Ends every routine and timed call (the runtime is shutting down).
  void Clear();

 private:
  struct TimedCall {
    std::uint64_t seq;
    double due;
    double repeat;
    Component* target;
    const MethodInfo* method;
  };
  struct Wait {
    std::uint64_t seq;
    Routine::promise_type::WaitAwaiter::Kind kind;
    double due;                 // game or unscaled seconds
    std::int64_t minimumFrame;  // never before this frame
    RoutineState* state;
    coro::coroutine_handle<> handle;
  };
  struct Due {
    double due;
    std::uint64_t seq;
    bool operator<(const Due& other) const { return due != other.due ? due < other.due : seq < other.seq; }
  };

  void Resume(RoutineState& state, coro::coroutine_handle<> handle);
  void Finish(RoutineState& state);
  void RemoveWaitsOf(const RoutineState& state);
  RoutineState* FindState(std::uint64_t id) const;

  Runtime& runtime_;
  std::uint64_t nextSeq_ = 1;
  std::uint64_t nextRoutineId_ = 1;
  // Both lists are sorted by seq, since entries are appended with rising numbers.
  std::vector<TimedCall> invokes_;
  std::vector<Wait> waits_;
  std::vector<std::unique_ptr<RoutineState>> routines_;
  std::vector<Due> dueBatch_;  // reused every frame
};

}  // namespace engine
