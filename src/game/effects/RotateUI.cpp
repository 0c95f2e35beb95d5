#include "game/effects/RotateUI.h"

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace game {

SP_REGISTER_COMPONENT(RotateUI) { type.NoFrameSteps(); }

void RotateUI::OnEnable() { StartRoutine(RandomRotate()); }

// Stops the swing where it is; the next enable draws a new one from this angle.
void RotateUI::OnDisable() { StopAllRoutines(); }

engine::Routine RotateUI::RandomRotate() {
  for (;;) {
    // Drawn in this order: the duration, then the step.
    const float duration = engine::Random::Range(minDelay, maxDelay);
    const float step = engine::Random::Range(-maxAngle, maxAngle);
    co_await TweenTo(currentAngle, currentAngle + step, duration);
  }
}

engine::Routine RotateUI::TweenTo(float _startAngle, float _endAngle, float _time) {
  const float rate = 1.0f / _time;
  float i = 0;
  while (i < 1.0f) {
    i += engine::Time::deltaTime() * rate;
    // Steps of at most 70° never cross the short way round, so this is the plain blend.
    currentAngle = engine::Mathf::LerpAngle(_startAngle, _endAngle, i);
    transform().SetLocalEulerAngles({0.0f, 0.0f, currentAngle});
    co_await engine::NextFrame{};
  }
}

}  // namespace game
