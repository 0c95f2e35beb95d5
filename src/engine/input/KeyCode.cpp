/*
 * Maps keys to their names and back, and turns device button numbers into keys. One table indexed
 * by the enum's value serves both directions: KeyName reads it directly, while KeyFromName
 * searches a map built from it. The table must therefore follow the enum's order exactly.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <unordered_map>

namespace engine {

namespace {

using Names = std::array<std::string_view, kKeyCodeCount>;

// The spellings of the engine our scenes are written for: arrows are "up", "down"...,
// digits "0".."9", the keypad's enter "enter".
constexpr Names kNames = {
    "",
    "backspace", "tab", "return", "escape", "space", "delete", "insert", "home", "end", "page up", "page down",
    "up", "down", "left", "right",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
    "-", "=", ",", ".", "/", "\\", ";", "'", "`", "[", "]",
    "enter", "caps lock",
    "mouse 0", "mouse 1", "mouse 2", "mouse 3", "mouse 4",
    "joystick button 0", "joystick button 1", "joystick button 2", "joystick button 3",
    "joystick button 4", "joystick button 5", "joystick button 6", "joystick button 7",
    "joystick button 8", "joystick button 9", "joystick button 10", "joystick button 11",
    "joystick button 12", "joystick button 13", "joystick button 14", "joystick button 15",
};

// Every slot is filled: a key added to the enum without a name fails to compile here.
constexpr bool AllNamed() {
  for (size_t i = 1; i < kNames.size(); ++i)
    if (kNames[i].empty()) return false;
  // Slots without an initializer are empty views, so a short table leaves its last slot empty and
  // fails. Only gaps are caught: two swapped names still compile.
  return true;
}
static_assert(AllNamed(), "every KeyCode needs a name");

}  // namespace

std::string_view KeyName(KeyCode key) {
  auto index = static_cast<size_t>(key);
  // Count, or a value cast from outside the enum, gives an empty view instead of a read past the
  // table.
  return index < kNames.size() ? kNames[index] : std::string_view();
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
  // Built once, on the first call. The keys are views of string literals, so they stay valid for
  // the whole run.
  static const std::unordered_map<std::string_view, KeyCode> byName = [] {
    std::unordered_map<std::string_view, KeyCode> map;
    // Starting at 1 keeps None out of the map, so no name resolves to it.
    for (size_t i = 1; i < kNames.size(); ++i) map.emplace(kNames[i], static_cast<KeyCode>(i));
    return map;
  }();
  auto found = byName.find(name);
  if (found == byName.end()) return std::nullopt;
  return found->second;
}

KeyCode MouseButtonKey(int button) {
  // The mouse keys are consecutive in the enum, so button 2 becomes Mouse2; unchecked, button 5
  // would become JoystickButton0.
  if (button < 0 || button >= kMouseButtonCount) return KeyCode::None;
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

KeyCode ControllerButtonKey(int button) {
  // Unchecked, button 16 would become Count, which is no key.
  if (button < 0 || button >= kControllerButtonCount) return KeyCode::None;
  return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + button);
}

}  // namespace engine
