/*
 * Builds a Runtime whose seed, clock, preferences and frame length are fixed, and drives it frame
 * by frame. The constructor ties log capture and the scripted pointer to that runtime; the
 * stepping methods then advance it, and the lookups and log queries read what came of it.
 */
#include "engine/testing/Harness.h"

#include <cmath>

#include "engine/ui/ScriptedPointer.h"

namespace engine::testing {

Harness::Harness(HarnessOptions options) : options_(options) {
  auto clock = std::make_unique<FixedClock>();
  clock->SetUnixSeconds(options_.clockUnixSeconds);
  // Taken before the clock is moved into the runtime's options, which leaves the local pointer
  // null.
  clock_ = clock.get();
  RuntimeOptions runtimeOptions;
  runtimeOptions.seed = options_.seed;
  runtimeOptions.clock = std::move(clock);
  runtimeOptions.prefs = MakeMemoryPrefStore();
  runtime_ = std::make_unique<Runtime>(std::move(runtimeOptions));
  runtime_->logger().SetEchoToStderr(options_.echoLog);
  runtime_->logger().AddListener([this](LogLevel level, std::string_view line) {
    std::string text = level == LogLevel::Error ? "error: " : (level == LogLevel::Warning ? "warning: " : "");
    logLines_.push_back(text + std::string(line));
  });
  // Tests never start a browser.
  runtime_->application().urlOpener = [](const std::string&) { return true; };
  pointer_ = std::make_unique<ScriptedPointer>(*runtime_, [this] { Step(); });
}

Harness::~Harness() = default;

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) runtime_->Step(options_.frameSeconds);
}

void Harness::Run(double gameSeconds, int maxFrames) {
  // The nanosecond taken off absorbs rounding: 60 frames of 1/60 s may add up to just under 1,
  // which would otherwise cost a 61st frame.
  double end = runtime_->time().time + gameSeconds - 1e-9;
  for (int i = 0; i < maxFrames && runtime_->time().time < end; ++i) runtime_->Step(options_.frameSeconds);
}

void Harness::RunRealtime(double seconds) {
  double end = runtime_->time().unscaledTime + seconds - 1e-9;
  while (runtime_->time().unscaledTime < end) runtime_->Step(options_.frameSeconds);
}

GameObject& Harness::CreateObject(std::string name, Transform* parent) {
  return runtime_->CreateObject(std::move(name), parent);
}

GameObject* Harness::FindObject(std::string_view path) const { return ScriptedPointer::Find(*runtime_, path); }

bool Harness::LogContains(std::string_view text) const { return CountLogLines(text) > 0; }

// A line counts once however often it holds text. The "error: " and "warning: " prefixes are
// searched too, and an empty text matches every line.
size_t Harness::CountLogLines(std::string_view text) const {
  size_t count = 0;
  for (const auto& line : logLines_)
    if (line.find(text) != std::string::npos) ++count;
  return count;
}

}  // namespace engine::testing
