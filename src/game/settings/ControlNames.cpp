/*
 * Turns a control's name into the words a prompt shows for it. Expand finds the braces and asks
 * Name about each; Name tries the fixed table, then walking, then the kit's bindings, and words a
 * bound key through Bound and KeyCaption. RowCaption is given a key name by its caller and turns
 * to the fixed table only when that name is empty. No caption is cached, so a rebound key shows
 * the next time a text is expanded.
 */
#include "game/settings/ControlNames.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/SettingsStore.h"
#include "game/settings/GameSettings.h"
#include "kit/ControlBindings.h"

namespace game {

namespace {

using engine::InputDevice;

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// The controls that are no binding: the mouse, the sticks and triggers, the fixed keys.
// The short words are the bindings page's, for the mouse button or trigger that works
// whatever key or button the row holds.
struct FixedName {
  std::string_view control;
  const char* keyboard;
  const char* pad;
  const char* touch;
  // Null, as for Look, Pause and Continue, means there is no short word, and RowCaption falls
  // through to the dash.
  const char* shortKeyboard = nullptr;
  const char* shortPad = nullptr;
};
// Name searches this table before the kit's bindings, so Fire at a keyboard reads "LEFT CLICK"
// whatever key is bound to it.
constexpr FixedName kFixed[] = {
    {"Look", "MOVE THE MOUSE", "RIGHT STICK", "DRAG ON THE RIGHT"},
    {"Fire", "LEFT CLICK", "RIGHT TRIGGER", "FIRE BUTTON", "LEFT MOUSE", "RT"},
    {"Aim", "RIGHT CLICK", "LEFT TRIGGER", "AIM BUTTON", "RIGHT MOUSE", "LT"},
    {"Pause", "ESC", "START", "II BUTTON"},
    {"Continue", "ENTER", "A", "CONTINUE"},
};

// The on-screen control of each binding, by its caption there.
constexpr std::pair<std::string_view, const char*> kTouchCaptions[] = {
    {"Jump", "JUMP BUTTON"},       {"Crouch", "CROUCH BUTTON"},     {"Run", "RUN BUTTON"},
    {"Reload", "RELOAD BUTTON"},   {"NextWeapon", "SWAP BUTTON"},   {"PreviousWeapon", "SWAP BUTTON"},
    {"AutoFire", "AUTO BUTTON"},   {"Hints", "? BUTTON"},
};

std::string Bound(std::string_view control, bool pad) {
  const engine::SettingsStore& store = GameSettings::Store();
  std::string key = GameSettings::BoundKey(store.Get(pad ? GameSettings::PadBindings : GameSettings::KeyBindings), pad,
                                           std::string(control));
  return ControlNames::KeyCaption(key);
}

}  // namespace

std::string ControlNames::KeyCaption(const std::string& keyName) {
  // Indexed by the number after the prefix: "joystick button 3" gives "Y", while 15, just past the
  // last name, gives "BUTTON 15".
  static constexpr const char* kPadNames[] = {"A",       "B",       "X",     "Y",      "LB",     "RB",       "BACK", "START",
                                              "L-STICK", "R-STICK", "GUIDE", "D-UP", "D-DOWN", "D-LEFT", "D-RIGHT"};
  const std::string prefix = "joystick button ";
  if (keyName.starts_with(prefix)) {
    // Digits must follow the prefix, as stoi throws without them.
    int button = std::stoi(keyName.substr(prefix.size()));
    return button < static_cast<int>(std::size(kPadNames)) ? kPadNames[button] : "BUTTON " + std::to_string(button);
  }
  return keyName.empty() ? "-" : Upper(keyName);
}

std::string ControlNames::RowCaption(std::string_view control, bool pad, const std::string& keyName) {
  if (!keyName.empty()) return KeyCaption(keyName);
  for (const FixedName& fixed : kFixed)
    if (fixed.control == control && (pad ? fixed.shortPad : fixed.shortKeyboard) != nullptr)
      return pad ? fixed.shortPad : fixed.shortKeyboard;
  return KeyCaption(keyName);
}

std::string ControlNames::Name(std::string_view control, InputDevice device) {
  for (const FixedName& fixed : kFixed)
    if (fixed.control == control)
      return device == InputDevice::Gamepad ? fixed.pad : device == InputDevice::Touch ? fixed.touch : fixed.keyboard;
  // Move has no binding of its own. At a keyboard it is put together from four, in the order
  // forward, left, back, right, so it reads "W A S D" when those keys are bound.
  if (control == "Move") {
    if (device == InputDevice::Gamepad) return "LEFT STICK";
    if (device == InputDevice::Touch) return "THE STICK ON THE LEFT";
    return Bound("MoveForward", false) + " " + Bound("MoveLeft", false) + " " + Bound("MoveBack", false) + " " +
           Bound("MoveRight", false);
  }
  const kit::ControlBinding* binding = kit::ControlBindings::Find(control);
  if (binding == nullptr) return "?";
  // The nested call goes one level deep, since Move returns above for both the gamepad and touch.
  if (binding->pad == engine::KeyCode::None && device != InputDevice::KeyboardMouse)  // a direction of walking
    return Name("Move", device);
  if (device == InputDevice::Touch) {
    for (const auto& [name, caption] : kTouchCaptions)
      if (name == control) return caption;
    // A kit control with no caption on the touch screen reads like an unknown one, so Expand
    // leaves its braces in the text.
    return "?";
  }
  return Bound(control, device == InputDevice::Gamepad);
}

std::string ControlNames::Expand(std::string_view text, InputDevice device) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    // The first open brace pairs with the next closing one. In "HOLD {Crouch}!" open is 5 and
    // close is 12, the name is the 6 characters from 6, and the search goes on at 13. An open
    // brace that is never closed ends the loop, and the rest is copied as it stands.
    size_t open = text.find('{', at);
    size_t close = open == std::string_view::npos ? open : text.find('}', open);
    if (close == std::string_view::npos) break;
    out.append(text.substr(at, open - at));
    std::string_view control = text.substr(open + 1, close - open - 1);
    std::string name = Name(control, device);
    // Not a control: the braces were the text's own.
    out += name == "?" ? std::string(text.substr(open, close - open + 1)) : name;
    at = close + 1;
  }
  out.append(text.substr(std::min(at, text.size())));
  return out;
}

InputDevice ControlNames::LastDevice() { return engine::Runtime::Current().GetSystem<engine::InputSystem>().lastDevice(); }

}  // namespace game
