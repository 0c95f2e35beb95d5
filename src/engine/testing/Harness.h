// Headless, deterministic test runs: a fresh runtime per harness with a fixed frame
// time, a seeded random source, a fixed UTC clock, an in-memory preference store and a
// captured log.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"

namespace engine::testing {

struct HarnessOptions {
  double frameSeconds = 1.0 / 60.0;
  std::uint32_t seed = 12345;
  /// 2026-01-01 00:00:00 UTC.
  std::int64_t clockUnixSeconds = 1767225600;
  /// Echo log lines to standard error (off keeps test output quiet; lines are captured either way).
  bool echoLog = false;
};

class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  Runtime& runtime() { return *runtime_; }
  FixedClock& clock() { return *clock_; }
  double frameSeconds() const { return options_.frameSeconds; }
  void SetFrameSeconds(double seconds) { options_.frameSeconds = seconds; }

  // --- Stepping ----------------------------------------------------------------------------
  /// Steps frames of the fixed frame time.
  void Step(int frames = 1);
  /// Steps until at least this much game time has passed (whole frames). With time
  /// scale 0 game time stands still, so this steps at most maxFrames frames.
  void Run(double gameSeconds, int maxFrames = 1000000);
  /// Steps until at least this much unscaled time has passed.
  void RunRealtime(double seconds);

  // --- Objects ---------------------------------------------------------------------------
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// The object at a path from a scene root ("Canvas/Home/Start"), active or not; null when missing.
  GameObject* FindObject(std::string_view path) const;

  // --- Log ---------------------------------------------------------------------------------
  const std::vector<std::string>& logLines() const { return logLines_; }
  /// True when some captured line contains text.
  bool LogContains(std::string_view text) const;
  size_t CountLogLines(std::string_view text) const;
  void ClearLog() { logLines_.clear(); }

 private:
  HarnessOptions options_;
  std::vector<std::string> logLines_;  // before the runtime, which logs while it shuts down
  FixedClock* clock_;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace engine::testing
