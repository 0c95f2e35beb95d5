/*
 * Keeps timed method calls and suspended routines in lists, and runs those that are due when
 * RunDue is called. A new routine runs at once up to its first wait, where its awaiter hands the
 * coroutine handle to AddWait; RunDue later takes that entry out and passes the handle to Resume,
 * which ends the routine once it is done or stopped. Calls and waits draw sequence numbers from
 * one counter, and RunDue uses these to find entries again after user code has changed the lists.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Delays arrive as floats (0.2f is 0.200000003) and times are sums of doubles (60 frames
// of 1/60 s may come to 0.9999999999), so "due" allows ten microseconds, far below any frame.
constexpr double kTimeEpsilon = 1e-5;

// Binary search, so the list must stay sorted by seq: append with rising numbers and erase without
// reordering. With seqs 3, 5, 8, a search for 6 lands on 8, fails the equality test and gives
// end().
template <class List>
auto FindBySeq(List& list, std::uint64_t seq) {
  auto found = std::lower_bound(list.begin(), list.end(), seq,
                                [](const auto& entry, std::uint64_t value) { return entry.seq < value; });
  return found != list.end() && found->seq == seq ? found : list.end();
}
}  // namespace

using WaitKind = Routine::promise_type::WaitAwaiter::Kind;

void Routine::promise_type::WaitAwaiter::await_suspend(Handle waiting) noexcept {
  RoutineState* state = waiting.promise().state;
  assert(state != nullptr && "a routine waits only once started with StartRoutine");
  // Adding no wait here leaves a stopped routine suspended, and Resume then sees the flag and
  // frees it.
  if (state == nullptr || state->stopped) return;  // the resume site finishes it
  state->runtime->scheduler().AddWait(*state, waiting, kind, seconds);
}

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
  invokes_.clear();
  waits_.clear();
  // Destroying a running routine's frame would pull it from under its own feet; at
  // shutdown none runs.
  for (auto& state : routines_)
    if (state->top) state->top.destroy();
  routines_.clear();
}

// --- Timed calls -------------------------------------------------------------------------

void Scheduler::Invoke(Component& target, const MethodInfo& method, double delay, double repeat) {
  double now = runtime_.time().time;
  // A negative delay counts as zero. A call added while RunDue works through its batch is not part
  // of that batch, so it runs in a later RunDue at the earliest.
  invokes_.push_back({nextSeq_++, now + std::max(0.0, delay), repeat, &target, &method});
}

void Scheduler::CancelInvokes(const Component& target, const MethodInfo* method) {
  std::erase_if(invokes_, [&](const TimedCall& call) {
    return call.target == &target && (method == nullptr || call.method == method);
  });
}

bool Scheduler::IsInvoking(const Component& target, const MethodInfo* method) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const TimedCall& call) {
    return call.target == &target && (method == nullptr || call.method == method);
  });
}

// --- Routines ------------------------------------------------------------------------------

RoutineHandle Scheduler::Start(Component& owner, Routine routine, std::string name) {
  if (!routine.valid()) return {};
  auto state = std::make_unique<RoutineState>();
  state->id = nextRoutineId_++;
  state->owner = &owner;
  state->name = std::move(name);
  state->top = routine.Release();
  state->runtime = &runtime_;
  state->top.promise().state = state.get();
  RoutineState& ref = *state;
  routines_.push_back(std::move(state));
  // The handle is copied out first because a routine that ends without waiting is freed inside
  // Resume, which leaves ref dangling.
  RoutineHandle handle{ref.id};
  Resume(ref, ref.top);
  return handle;
}

RoutineState* Scheduler::FindState(std::uint64_t id) const {
  for (const auto& state : routines_)
    if (state->id == id) return state.get();
  return nullptr;
}

void Scheduler::Stop(RoutineHandle handle) {
  if (RoutineState* state = FindState(handle.id)) {
    state->stopped = true;
    // A routine that stops itself is still on the stack, so its frame must outlive this call;
    // Resume finishes it on return.
    if (state->running == 0) Finish(*state);
  }
}

void Scheduler::StopNamed(const Component& owner, std::string_view name) {
  // Stop can erase from routines_, so the ids are gathered before any routine is stopped.
  std::vector<std::uint64_t> ids;
  for (const auto& state : routines_)
    if (state->owner == &owner && state->name == name) ids.push_back(state->id);
  for (auto id : ids) Stop({id});
}

void Scheduler::StopAll(const Component& owner) {
  std::vector<std::uint64_t> ids;
  for (const auto& state : routines_)
    if (state->owner == &owner) ids.push_back(state->id);
  for (auto id : ids) Stop({id});
}

void Scheduler::AddWait(RoutineState& state, coro::coroutine_handle<> waiting, WaitKind kind, double seconds) {
  const TimeState& time = runtime_.time();
  // The minimum frame makes even a zero-second wait last until the next frame: one made in frame
  // 10 resumes in frame 11 at the earliest.
  Wait wait{nextSeq_++, kind, 0, time.frameCount + 1, &state, waiting};
  if (kind == WaitKind::GameTime) wait.due = time.time + seconds;
  if (kind == WaitKind::RealTime) wait.due = time.unscaledTime + seconds;
  waits_.push_back(wait);
}

void Scheduler::Resume(RoutineState& state, coro::coroutine_handle<> handle) {
  ++state.running;
  handle.resume();
  --state.running;
  // Finish frees state, so nothing may touch it after this line.
  if (state.running == 0 && (state.stopped || state.top.done())) Finish(state);
}

void Scheduler::Finish(RoutineState& state) {
  // Only a routine that ran to its end can hold an exception to report. Logging comes first
  // because it needs the owner and name that are freed below.
  if (state.top.done() && state.top.promise().exception) {
    try {
      std::rethrow_exception(state.top.promise().exception);
    } catch (const std::exception& error) {
      runtime_.LogFault(*state.owner, "routine", state.name, error.what());
    } catch (...) {
      runtime_.LogFault(*state.owner, "routine", state.name, "an unknown exception");
    }
  }
  // Waits hold a raw state pointer and a coroutine handle, so they must go before both are
  // destroyed.
  RemoveWaitsOf(state);
  state.top.destroy();
  state.top = {};
  std::erase_if(routines_, [&](const auto& entry) { return entry.get() == &state; });
}

void Scheduler::RemoveWaitsOf(const RoutineState& state) {
  std::erase_if(waits_, [&](const Wait& wait) { return wait.state == &state; });
}

// --- The frame's due work ---------------------------------------------------------------

void Scheduler::RunDue() {
  const TimeState& time = runtime_.time();

  dueBatch_.clear();
  for (const TimedCall& call : invokes_)
    if (time.time + kTimeEpsilon >= call.due) dueBatch_.push_back({call.due, call.seq});
  std::sort(dueBatch_.begin(), dueBatch_.end());
  for (const Due& due : dueBatch_) {
    // An earlier call in this batch may have cancelled this one.
    auto found = FindBySeq(invokes_, due.seq);
    if (found == invokes_.end()) continue;
    TimedCall call = *found;
    invokes_.erase(found);
    // The repeat is queued before the call runs, so the method can cancel its own repetition. It
    // counts from the due time, not from now: due 1.0, repeat 0.5, run at 1.2 gives 1.5. After a
    // long frame it catches up by one call per RunDue.
    if (call.repeat > 0) invokes_.push_back({nextSeq_++, call.due + call.repeat, call.repeat, call.target, call.method});
    runtime_.CallMethod(*call.target, *call.method, {}, "Invoke");
  }

  dueBatch_.clear();
  for (const Wait& wait : waits_) {
    if (time.frameCount < wait.minimumFrame) continue;
    bool due = wait.kind == WaitKind::Frame ||
               (wait.kind == WaitKind::GameTime && time.time + kTimeEpsilon >= wait.due) ||
               (wait.kind == WaitKind::RealTime && time.unscaledTime + kTimeEpsilon >= wait.due);
    // Frame waits sort as 0.0, ahead of waits with a positive due time, and among themselves by
    // seq.
    if (due) dueBatch_.push_back({wait.kind == WaitKind::Frame ? 0.0 : wait.due, wait.seq});
  }
  std::sort(dueBatch_.begin(), dueBatch_.end());
  for (const Due& due : dueBatch_) {
    auto found = FindBySeq(waits_, due.seq);
    if (found == waits_.end()) continue;  // stopped by an earlier routine in this batch
    RoutineState& state = *found->state;
    coro::coroutine_handle<> handle = found->handle;
    // The entry goes before resuming, since the routine may add a new wait and so move the list's
    // storage.
    waits_.erase(found);
    Resume(state, handle);
  }
}

}  // namespace engine
