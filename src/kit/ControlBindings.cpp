/*
 * Holds the table of bindable controls and writes it, with the player's choices, into the engine's
 * input axes. Apply first defines the axes that are missing, then walks the table and sets each
 * control's key and pad button on its axis, and last sets the dead zone of the stick axes. Choices
 * are looked up by control name, axes by axis name, and the table's defaults fill in where the
 * player chose nothing.
 */
#include "kit/ControlBindings.h"

#include <iterator>

#include "engine/input/InputSystem.h"

namespace kit {

namespace {

using engine::KeyCode;

// The keys a first-person shooter on a desktop usually starts with; the pad's buttons in
// an Xbox layout: A fires, Y jumps, B crouches, X reloads, the bumpers switch weapons, the
// left stick's click runs, Back switches auto fire and the d-pad's up opens the hints
// (Start pauses, and is no binding).
using engine::PadButton;
using engine::PadKey;
// Opposite walking rows share one axis, told apart by the negative flag: W drives Vertical up, S
// drives it down.
constexpr ControlBinding kControls[] = {
    {"MoveForward", "MOVE FORWARD", "Vertical", false, KeyCode::W, KeyCode::None},
    {"MoveBack", "MOVE BACK", "Vertical", true, KeyCode::S, KeyCode::None},
    {"MoveLeft", "MOVE LEFT", "Horizontal", true, KeyCode::A, KeyCode::None},
    {"MoveRight", "MOVE RIGHT", "Horizontal", false, KeyCode::D, KeyCode::None},
    {"Fire", "FIRE", "Fire1", false, KeyCode::LeftControl, PadKey(PadButton::A)},
    {"Aim", "AIM", "Aim", false, KeyCode::None, KeyCode::None},
    {"Jump", "JUMP", "Jump", false, KeyCode::Space, PadKey(PadButton::Y)},
    {"Crouch", "CROUCH", "Crouch", false, KeyCode::C, PadKey(PadButton::B)},
    {"Run", "RUN", "Run", false, KeyCode::LeftShift, PadKey(PadButton::LeftStick)},
    {"Reload", "RELOAD", "Reload", false, KeyCode::R, PadKey(PadButton::X)},
    {"NextWeapon", "NEXT WEAPON", "Next Weapon", false, KeyCode::E, PadKey(PadButton::RightBumper)},
    {"PreviousWeapon", "PREVIOUS WEAPON", "Previous Weapon", false, KeyCode::Q, PadKey(PadButton::LeftBumper)},
    {"AutoFire", "AUTO FIRE", "Auto Fire", false, KeyCode::B, PadKey(PadButton::Back)},
    {"Hints", "HINTS", "Hints", false, KeyCode::H, PadKey(PadButton::DpadUp)},
};

bool HasAxis(const engine::InputSystem& input, std::string_view name) {
  for (const auto& axis : input.axes())
    if (axis.name == name) return true;
  return false;
}

void DefineStick(engine::InputSystem& input, const char* name, engine::ControllerAxis which, float dead) {
  if (HasAxis(input, name)) return;
  engine::AxisDefinition axis;
  axis.name = name;
  axis.source = engine::AxisSource::Controller;
  axis.controllerAxis = which;
  axis.sensitivity = 1;
  axis.dead = dead;
  input.DefineAxis(std::move(axis));
}

void DefineButton(engine::InputSystem& input, const ControlBinding& control) {
  // Lets DefineAxes run again without adding a second entry, which also keeps the bindings already
  // set on that axis.
  if (HasAxis(input, control.axis)) return;
  engine::AxisDefinition axis;
  axis.name = std::string(control.axis);
  axis.positive = control.key;
  axis.altPositive = control.pad;
  axis.gravity = axis.sensitivity = 1000;  // a button needs no smoothing
  input.DefineAxis(std::move(axis));
}

// A control stored as None is returned as None and stays unbound; only a name absent from the map
// takes the default.
KeyCode Chosen(const std::map<std::string, KeyCode, std::less<>>& chosen, std::string_view control, KeyCode byDefault) {
  auto found = chosen.find(control);
  return found == chosen.end() ? byDefault : found->second;
}

}  // namespace

std::span<const ControlBinding> ControlBindings::Defaults() { return kControls; }

// The pointer refers to the static table, so it stays valid for the whole run; an unknown name
// gives null.
const ControlBinding* ControlBindings::Find(std::string_view control) {
  for (const ControlBinding& binding : kControls)
    if (binding.control == control) return &binding;
  return nullptr;
}

void ControlBindings::DefineAxes(engine::InputSystem& input) {
  // The engine's table has no right stick, triggers or the kit's own buttons.
  DefineStick(input, "Look X", engine::ControllerAxis::RightX, 0.19f);
  DefineStick(input, "Look Y", engine::ControllerAxis::RightY, 0.19f);
  DefineStick(input, "Fire Trigger", engine::ControllerAxis::RightTrigger, 0.05f);
  DefineStick(input, "Aim Trigger", engine::ControllerAxis::LeftTrigger, 0.05f);
  for (const ControlBinding& control : kControls) DefineButton(input, control);
}

void ControlBindings::Apply(engine::InputSystem& input, const std::map<std::string, KeyCode, std::less<>>& keys,
                            const std::map<std::string, KeyCode, std::less<>>& pads, float deadZone) {
  // Comes first so that FindAxis below has an entry for the buttons the kit adds.
  DefineAxes(input);
  for (const ControlBinding& control : kControls) {
    engine::AxisDefinition* axis = input.FindAxis(control.axis);
    if (axis == nullptr) continue;
    KeyCode key = Chosen(keys, control.control, control.key);
    // MoveBack is negative, so its S goes to altNegative; Jump is positive and puts Space in
    // positive and the pad's Y in altPositive.
    KeyCode& keySlot = control.negative ? axis->negative : axis->positive;
    KeyCode& alternateSlot = control.negative ? axis->altNegative : axis->altPositive;
    if (control.pad == KeyCode::None) {
      alternateSlot = key;  // walking: the arrows keep the key slots
    } else {
      keySlot = key;
      alternateSlot = Chosen(pads, control.control, control.pad);
    }
  }
  // Horizontal and Vertical also have entries for keys, so the source is checked to change only
  // the sticks; the triggers are not in this list and keep their own dead zone.
  for (const char* stick : {"Horizontal", "Vertical", "Look X", "Look Y"})
    input.ForEachAxis(stick, [deadZone](engine::AxisDefinition& axis) {
      if (axis.source == engine::AxisSource::Controller) axis.dead = deadZone;
    });
}

}  // namespace kit
