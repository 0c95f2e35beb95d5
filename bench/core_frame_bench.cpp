// Frame cost of the core loop: 1,000 objects with one component each doing a trivial
// Update, plus 100 pending timed calls and 100 waiting routines. Counts heap
// allocations per frame in steady state, which should be none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Runtime.h"

#include "AllocationCounter.h"

namespace bench {

class Spinner : public engine::Component {
 public:
  float angle = 0;
  int ticks = 0;
  void Update() override { angle += 1.5f; }
  void Tick() { ++ticks; }
  engine::Routine Pulse() {
    for (;;) {
      co_await engine::WaitForSeconds{0.25f};
      ++ticks;
    }
  }
};
SP_REGISTER_COMPONENT(Spinner) { type.Method("Tick", &Spinner::Tick); }

void BM_CoreFrame(benchmark::State& state) {
  engine::Runtime runtime;
  runtime.logger().SetEchoToStderr(false);
  constexpr int kObjects = 1000;
  for (int i = 0; i < kObjects; ++i) {
    auto& spinner = *runtime.CreateObject("Spinner").AddComponent<Spinner>();
    if (i < 100) spinner.InvokeRepeating("Tick", 0.5f, 0.5f);
    if (i >= 100 && i < 200) spinner.StartRoutine(spinner.Pulse());
  }
  // Warm up: every list and batch reaches its steady capacity.
  for (int i = 0; i < 300; ++i) runtime.Step(1.0 / 60.0);

  long allocationsBefore = bench::allocations.load();
  long frames = 0;
  for (auto _ : state) {
    runtime.Step(1.0 / 60.0);
    ++frames;
  }
  long allocationsDuring = bench::allocations.load() - allocationsBefore;
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocationsDuring) / static_cast<double>(frames));
  state.counters["ns/component"] =
      benchmark::Counter(static_cast<double>(frames * kObjects), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["timed calls"] = static_cast<double>(runtime.scheduler().pendingInvokeCount());
  state.counters["routines"] = static_cast<double>(runtime.scheduler().runningRoutineCount());
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond);

}  // namespace bench

BENCHMARK_MAIN();
