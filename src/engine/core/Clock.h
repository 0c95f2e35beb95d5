// The current UTC time, replaceable in tests.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

class ClockSource {
 public:
  virtual ~ClockSource() = default;
  virtual std::chrono::system_clock::time_point Now() const = 0;
};

class SystemClock final : public ClockSource {
 public:
  std::chrono::system_clock::time_point Now() const override { return std::chrono::system_clock::now(); }
};

/// A clock that only moves when told to.
class FixedClock final : public ClockSource {
 public:
  explicit FixedClock(std::chrono::system_clock::time_point now = {}) : now_(now) {}
  std::chrono::system_clock::time_point Now() const override { return now_; }
  void Set(std::chrono::system_clock::time_point now) { now_ = now; }
  void SetUnixSeconds(std::int64_t seconds) { now_ = std::chrono::system_clock::time_point(std::chrono::seconds(seconds)); }
  void Advance(std::chrono::system_clock::duration by) { now_ += by; }

 private:
  std::chrono::system_clock::time_point now_;
};

/// The current runtime's clock.
class Clock {
 public:
  static std::chrono::system_clock::time_point UtcNow();
  /// Seconds since 1970-01-01 00:00:00 UTC, with fractions.
  static double UnixSeconds();
};

}  // namespace engine
