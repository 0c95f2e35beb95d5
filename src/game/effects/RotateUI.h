// Swings a UI element back and forth about its screen-facing axis: tweens of 0.1 to 1 s
// of game time, each turning a random step of up to 70° either way from where the last
// one ended. The angle is this component's own (never read back from the element), so
// the first swing starts from 0, and a re-enable swings on from the angle reached.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class RotateUI : public engine::Component {
 public:
  static constexpr float maxAngle = 70.0f;  // degrees
  static constexpr float minDelay = 0.1f;   // seconds
  static constexpr float maxDelay = 1.0f;   // seconds

  void OnEnable() override;
  void OnDisable() override;

  // --- State, for tools and tests ----------------------------------------------------------------
  /// The angle about the local z axis last applied, in degrees; unbounded.
  float appliedAngle() const { return currentAngle; }

 private:
  engine::Routine RandomRotate();
  engine::Routine TweenTo(float _startAngle, float _endAngle, float _time);

  float currentAngle = 0.0f;
};

}  // namespace game
