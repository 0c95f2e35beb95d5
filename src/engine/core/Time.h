// Game time and real time. Game time advances by the frame time times the time scale,
// with each frame's share capped so a long stall cannot run away; time scale 0 stops
// it. Fixed steps run at fixedDeltaTime of game time. Unscaled time always advances.
#pragma once

#include <cstdint>

namespace engine {

/// Game times are sums of frame times in doubles (60 frames of 1/60 s may come to
/// 0.9999999999) and delays arrive as floats (0.2f is 0.200000003), so times within ten
/// microseconds, far below any frame, count as the same: a wait is due, a clip has ended.
inline constexpr double kTimeEpsilon = 1e-5;

/// The runtime's clocks; the Time facade reads them.
struct TimeState {
  double time = 0;
  double deltaTime = 0;
  double unscaledTime = 0;
  double unscaledDeltaTime = 0;
  double fixedTime = 0;
  double fixedDeltaTime = 0.02;
  double maximumDeltaTime = 1.0 / 3.0;
  double timeScale = 1;
  double sceneLoadTime = 0;
  double fixedAccumulator = 0;
  std::int64_t frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  /// Game time at the start of this frame (during a fixed step: that step's time).
  static float time();
  /// Game seconds of this frame (during a fixed step: fixedDeltaTime).
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float realtimeSinceStartup();
  static float fixedTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  static float timeScale();
  /// 0 stops game time: no fixed steps, no timed calls or game-time waits come due.
  static void SetTimeScale(float scale);
  /// Game time since the active scene finished loading.
  static float timeSinceLevelLoad();
  /// Frames stepped so far; the first frame is 1.
  static std::int64_t frameCount();
  static bool inFixedTimeStep();
};

}  // namespace engine
