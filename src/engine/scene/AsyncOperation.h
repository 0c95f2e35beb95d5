// A scene load in progress, polled once per frame by whoever started it. The load runs
// in steps over frames (read and parse, build objects, read fields, wake), and progress
// counts the work done: it reaches 0.9 when everything is built and 1 when the new
// scene has replaced the old.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AsyncOperation {
 public:
  struct State {
    float progress = 0;
    bool done = false;
    bool failed = false;
    std::string error;
  };

  /// An operation that was never started: not done, no progress.
  AsyncOperation() = default;
  explicit AsyncOperation(std::shared_ptr<const State> state) : state_(std::move(state)) {}

  /// 0 to 1.
  float progress() const { return state_ ? state_->progress : 0.0f; }
  /// True once the load has finished, or failed.
  bool isDone() const { return state_ && state_->done; }
  /// True when the load was refused, failed or replaced by a later one; the scene stayed.
  bool failed() const { return state_ && state_->failed; }
  /// Why it failed; empty otherwise.
  const std::string& error() const;

 private:
  std::shared_ptr<const State> state_;
};

}  // namespace engine
