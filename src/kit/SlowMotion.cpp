/*
 * Start lowers the time scale and sets a deadline; EndFrame checks it each frame and restores the
 * scale.
 */
#include "kit/SlowMotion.h"

#include "engine/core/Runtime.h"

namespace kit {

SlowMotion& SlowMotion::Of() { return engine::Runtime::Current().GetSystem<SlowMotion>(); }

void SlowMotion::Start(float scale, float realSeconds) {
  engine::TimeState& time = runtime_.time();
  if (active_ || time.timeScale != 1.0 || scale <= 0 || scale >= 1 || realSeconds <= 0) return;
  active_ = true;
  scale_ = scale;
  previousScale_ = time.timeScale;
  // Measured on the unscaled clock, so the slowdown does not stretch its own length.
  endsAt_ = time.unscaledTime + realSeconds;
  time.timeScale = scale;
}

void SlowMotion::EndFrame() {
  if (!active_) return;
  engine::TimeState& time = runtime_.time();
  // The tiny margin keeps rounding from costing an extra frame.
  if (time.unscaledTime + 1e-9 < endsAt_) return;
  active_ = false;
  // Someone else changed the scale meanwhile (a pause, the result panel): theirs stands.
  if (time.timeScale == scale_) time.timeScale = previousScale_;
}

}  // namespace kit
