// The preference store's costs in a frame: one committed (synced) SetInt on the SQLite
// store, and one GetInt served from memory. Aims: a durable write under 250 us, a read
// under 1 us, and no single write stalling a frame for over 5 ms.
//
// The store lives in a fresh folder under $TMPDIR (or /tmp): point TMPDIR at the disk
// to be measured.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefStore.h"

namespace {

/// A fresh store in its own temporary folder, removed afterwards.
class ScratchStore {
 public:
  ScratchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    store_ = engine::OpenSqlitePrefStore(dir_ + "/prefs.db", log_);
  }
  ~ScratchStore() {
    store_.reset();
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
  }
  engine::PrefStore& store() { return *store_; }

 private:
  engine::Logger log_;
  std::string dir_;
  std::unique_ptr<engine::PrefStore> store_;
};

std::vector<std::string> GameLikeKeys() {
  std::vector<std::string> keys;
  for (int i = 0; i < 64; ++i) keys.push_back("mission" + std::to_string(i) + "_best_score");
  return keys;
}

double Max(const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); }

// Each write is timed on its own, for the median and the worst case; with synchronous=FULL
// each one waits for the disk, and now and then one also checkpoints the WAL.
void SqliteSetInt(benchmark::State& state) {
  ScratchStore scratch;
  const std::vector<std::string> keys = GameLikeKeys();
  std::vector<double> micros;
  micros.reserve(100'000);
  std::int32_t value = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    scratch.store().SetInt(keys[value % keys.size()], value);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    ++value;
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["max_us"] = micros.back();
}
BENCHMARK(SqliteSetInt)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", Max);

// Reads cost tens of nanoseconds, below what a clock read per call could measure: the
// figure is the mean over the run, and the median over the repetitions.
void SqliteGetInt(benchmark::State& state) {
  ScratchStore scratch;
  const std::vector<std::string> keys = GameLikeKeys();
  for (size_t i = 0; i < keys.size(); ++i) scratch.store().SetInt(keys[i], static_cast<std::int32_t>(i));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scratch.store().GetInt(keys[i]));
    i = (i + 1) % keys.size();
  }
}
BENCHMARK(SqliteGetInt)->Repetitions(5)->ReportAggregatesOnly(true)->ComputeStatistics("max", Max);

}  // namespace

BENCHMARK_MAIN();
