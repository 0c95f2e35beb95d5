#include "game/effects/MotionControl.h"

#include "engine/core/Time.h"

namespace game {

namespace {
constexpr float kJump = 5.0f;       // speed rise between two frames that counts as a jump
constexpr float kCoolDown = 5.0f;   // seconds from one burst to the next
constexpr float kBurstTime = 1.5f;  // seconds a burst emits
}  // namespace

SP_REGISTER_COMPONENT(MotionControl) {
  type.Inherits<BezierRandomSpline>();
  type.Field("burst", &MotionControl::burst);
}

void MotionControl::Update() {
  const float now = engine::Time::time();
  // T0 starts at 0, so nothing bursts in the first five seconds; lastSpeed starts at 0,
  // so the first frame never counts as a jump.
  if (lastSpeed > 0.0f && splineSpeed - lastSpeed > kJump && now - T0 > kCoolDown) {
    T0 = now;
    burst->Play();
  }
  if (now - T0 < kCoolDown && now - T0 > kBurstTime) burst->Stop();
  lastSpeed = splineSpeed;
}

}  // namespace game
