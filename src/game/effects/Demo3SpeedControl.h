// Lets a UI slider set a Bezier flier's speed: bind the slider's value change, passing
// its value, to ChangeSpeed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/effects/BezierRandomSpline.h"

namespace game {

class Demo3SpeedControl : public engine::Component {
 public:
  engine::Ref<BezierRandomSpline> motionControl;

  /// Sets the flier's speed (hundredths of a curve per frame).
  void ChangeSpeed(float value);
};

}  // namespace game
