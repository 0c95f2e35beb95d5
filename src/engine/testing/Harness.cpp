#include "engine/testing/Harness.h"

#include <cmath>

namespace engine::testing {

Harness::Harness(HarnessOptions options) : options_(options) {
  auto clock = std::make_unique<FixedClock>();
  clock->SetUnixSeconds(options_.clockUnixSeconds);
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
}

Harness::~Harness() = default;

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) runtime_->Step(options_.frameSeconds);
}

void Harness::Run(double gameSeconds, int maxFrames) {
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

GameObject* Harness::FindObject(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (Scene* scene : {&runtime_->activeScene(), &runtime_->keptScene()}) {
    for (GameObject* root : scene->rootObjects()) {
      if (root->name() != first) continue;
      if (rest.empty()) return root;
      if (Transform* found = root->transform().Find(rest)) return &found->gameObject();
    }
  }
  return nullptr;
}

bool Harness::LogContains(std::string_view text) const { return CountLogLines(text) > 0; }

size_t Harness::CountLogLines(std::string_view text) const {
  size_t count = 0;
  for (const auto& line : logLines_)
    if (line.find(text) != std::string::npos) ++count;
  return count;
}

}  // namespace engine::testing
