#include "render/FrameTimer.h"

#include <algorithm>

namespace render {

std::optional<double> FrameTimer::Tick(double now, bool minimized) {
  if (minimized) {
    // Forget the last frame, so the first one back starts from a short step.
    last_.reset();
    return std::nullopt;
  }
  if (!last_) {
    last_ = now;
    // The first frame (or the first after minimised) has no measured length: one
    // nominal frame keeps animations moving without a jump.
    return 1.0 / 60.0;
  }
  double elapsed = std::clamp(now - *last_, 0.0, kMaxFrameSeconds);
  last_ = now;
  return elapsed;
}

double FrameTimer::WaitForCap(double frameStart, double now, double capFps) {
  if (capFps <= 0) return 0;
  double remaining = 1.0 / capFps - (now - frameStart);
  return std::max(0.0, remaining);
}

}  // namespace render
