// Keys, mouse buttons and controller buttons, and their names ("space", "left shift",
// "r", "f3", "mouse 0", "joystick button 1"): the names scenes and code look keys up by.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode {
  None,
  Backspace, Tab, Return, Escape, Space, Delete, Insert, Home, End, PageUp, PageDown,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Minus, Equals, Comma, Period, Slash, Backslash, Semicolon, Quote, Backquote, LeftBracket, RightBracket,
  KeypadEnter, CapsLock,
  Mouse0, Mouse1, Mouse2, Mouse3, Mouse4,
  JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
  JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
  JoystickButton10, JoystickButton11, JoystickButton12, JoystickButton13, JoystickButton14,
  JoystickButton15,
  Count
};

inline constexpr size_t kKeyCodeCount = static_cast<size_t>(KeyCode::Count);
inline constexpr int kMouseButtonCount = 5;
inline constexpr int kControllerButtonCount = 16;

/// The key's name as scenes and GetKey(string) spell it; "" for None.
std::string_view KeyName(KeyCode key);
/// The key of this name (exact, lower case as KeyName spells it), or nullopt.
std::optional<KeyCode> KeyFromName(std::string_view name);

/// Mouse button 0 (primary) to 4 as a key; None outside that range.
KeyCode MouseButtonKey(int button);
/// Controller button 0 to 15 as a key; None outside that range.
KeyCode ControllerButtonKey(int button);

/// Controller buttons by number as the input system receives them, in an Xbox layout
/// (a platform pump maps its own order onto this one).
enum class PadButton { A, B, X, Y, LeftBumper, RightBumper, Back, Start, LeftStick, RightStick, Guide, DpadUp, DpadDown, DpadLeft, DpadRight };

constexpr KeyCode PadKey(PadButton button) {
  return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + static_cast<int>(button));
}
constexpr bool IsControllerButton(KeyCode key) { return key >= KeyCode::JoystickButton0 && key <= KeyCode::JoystickButton15; }

}  // namespace engine
