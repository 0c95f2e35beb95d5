// How much real time each windowed frame steps: the time since the last frame, with a
// stall (a debugger, a dragged window, a return from minimised) cut short so the game
// never leaps ahead, and nothing at all while the window is minimised. Also how long to
// wait before the next frame under a frame-rate cap. Pure arithmetic over the times it
// is given, so tests drive it without a clock.
#pragma once

#include <optional>

namespace render {

class FrameTimer {
 public:
  /// The longest frame the game is stepped by; longer gaps are cut to this.
  static constexpr double kMaxFrameSeconds = 0.1;

  /// The seconds to step for a frame starting at now (seconds on a steady clock), or
  /// nullopt while minimised: the game does not advance then.
  std::optional<double> Tick(double now, bool minimized);

  /// Seconds to wait after a frame that started at frameStart, so that frames start no
  /// more often than capFps a second; 0 when there is no cap (capFps <= 0) or the frame
  /// took longer than the cap allows.
  static double WaitForCap(double frameStart, double now, double capFps);

 private:
  std::optional<double> last_;
};

}  // namespace render
