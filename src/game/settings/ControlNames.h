// What the player's prompts call each control: the key or mouse button, the gamepad's
// button or stick, or the on-screen control, by the device the player used last and the
// bindings in the settings (a rebound key reads as its new name). A text names a control
// with its name in braces: "CROUCH: {Crouch}" reads "CROUCH: C" at a keyboard, "CROUCH: B"
// with a pad and "CROUCH: CROUCH BUTTON" on a phone.
#pragma once

#include <string>
#include <string_view>

#include "engine/input/InputTypes.h"

namespace game {

class ControlNames {
 public:
  /// A key's name ("left shift", "joystick button 3") as the player reads it ("LEFT SHIFT", "Y").
  static std::string KeyCaption(const std::string& keyName);
  /// A bindings page's caption of the key (or button) bound to control: its KeyCaption, or
  /// with none bound the mouse button or trigger that does it all the same ("RIGHT MOUSE").
  static std::string RowCaption(std::string_view control, bool pad, const std::string& keyName);
  /// What the player uses for control on device: the bound controls of the kit (ControlBindings)
  /// and Look, Move, Aim, Fire, Pause and Continue; an unknown control reads as "?".
  static std::string Name(std::string_view control, engine::InputDevice device);
  /// text with every {Control} replaced by its Name; braces around anything else stay.
  static std::string Expand(std::string_view text, engine::InputDevice device);
  /// The current runtime's last device.
  static engine::InputDevice LastDevice();
};

}  // namespace game
