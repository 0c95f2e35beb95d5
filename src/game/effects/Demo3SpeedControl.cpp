/*
 * Passes the value unclamped to the flier, whose routine reads it each frame: 2 advances the curve
 * by 0.02.
 */
#include "game/effects/Demo3SpeedControl.h"

namespace game {

SP_REGISTER_COMPONENT(Demo3SpeedControl) {
  type.Field("motionControl", &Demo3SpeedControl::motionControl);
  type.Method("ChangeSpeed", &Demo3SpeedControl::ChangeSpeed);
  type.NoFrameSteps();
}

void Demo3SpeedControl::ChangeSpeed(float value) { motionControl->speed = value; }

}  // namespace game
