// The UTC clock of a QA script after `clock`: it starts at the time the script sets and
// runs on with the game's unscaled time, so a run is the same every time and a script
// can step past midnight.
#pragma once

#include <chrono>

#include "engine/core/Clock.h"
#include "engine/core/Time.h"

namespace app {

class ScriptClock final : public engine::ClockSource {
 public:
  ScriptClock(std::chrono::system_clock::time_point start, const engine::TimeState& time)
      : start_(start), time_(time), startUnscaled_(time.unscaledTime) {}

  std::chrono::system_clock::time_point Now() const override {
    auto elapsed = std::chrono::duration<double>(time_.unscaledTime - startUnscaled_);
    return start_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
  }

 private:
  std::chrono::system_clock::time_point start_;
  const engine::TimeState& time_;
  double startUnscaled_;
};

}  // namespace app
