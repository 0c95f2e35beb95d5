// One entry of the virtual axes and buttons table: "Horizontal" from the arrow keys and
// A/D, "Mouse X" from mouse motion, "Fire1" from left ctrl or the primary button. Several
// entries may share a name; the one with the largest magnitude wins.
#pragma once

#include <string>

#include "engine/input/InputTypes.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class AxisSource { Keys, MouseX, MouseY, MouseWheel, Controller };

struct AxisDefinition {
  std::string name;
  AxisSource source = AxisSource::Keys;
  KeyCode negative = KeyCode::None;
  KeyCode positive = KeyCode::None;
  KeyCode altNegative = KeyCode::None;
  KeyCode altPositive = KeyCode::None;
  /// Units per second a key axis falls back to 0 once its keys are released.
  float gravity = 3;
  /// Key axes: units per second towards the keys' target. Mouse and controller: the scale.
  float sensitivity = 3;
  /// Magnitudes below this read as 0.
  float dead = 0.001f;
  /// A key axis pressed the other way jumps to 0 before it moves on.
  bool snap = true;
  bool invert = false;
  ControllerAxis controllerAxis = ControllerAxis::LeftX;
};

}  // namespace engine
