// The player's controls that a key or a gamepad button can be bound to. Each is one side
// of the first entry of an axis in the input table ("Jump", the negative side of
// "Horizontal"). A button's key slot holds the keyboard key and its alternate slot the
// gamepad's button; walking keeps the arrows in the key slots and the player's keys in
// the alternate ones, so pressing both ways at once still snaps. Fixed extras (the mouse
// buttons, the sticks) live in later entries of the same names and are never rebound.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/input/KeyCode.h"

namespace engine {
class InputSystem;
}

namespace kit {

struct ControlBinding {
  std::string_view control;  // the name bindings are saved under
  std::string_view caption;  // what the player reads
  std::string_view axis;
  bool negative;  // the axis's negative side (walking back, strafing left)
  engine::KeyCode key;
  /// None for a control a gamepad moves with a stick: the key takes the alternate slot.
  engine::KeyCode pad;
};

class ControlBindings {
 public:
  /// Every bindable control with its default key and button.
  static std::span<const ControlBinding> Defaults();
  static const ControlBinding* Find(std::string_view control);

  /// Defines the kit's axes in the input table (once) and binds each control to its key
  /// and button in keys and pads (by control name), or to its default; None unbinds.
  /// deadZone is the sticks' dead zone.
  static void Apply(engine::InputSystem& input, const std::map<std::string, engine::KeyCode, std::less<>>& keys,
                    const std::map<std::string, engine::KeyCode, std::less<>>& pads, float deadZone);
  /// The kit's own axes (the right stick, the triggers, the buttons of its controls),
  /// defined once per input table.
  static void DefineAxes(engine::InputSystem& input);
};

}  // namespace kit
