// The input facade: keys, virtual axes and buttons, the mouse and touches of the
// current runtime's input system, as latched at the start of this frame.
#pragma once

#include <glm/vec2.hpp>
#include <string_view>

#include "engine/input/InputTypes.h"
#include "engine/input/KeyCode.h"

namespace engine {

class InputSystem;

class Input {
 public:
  /// The current runtime's input system (created on first use).
  static InputSystem& system();

  // --- Axes and virtual buttons ("Horizontal", "Mouse X", "Fire1"; unknown names log once) ---
  /// Smoothed for keys; this frame's motion for the mouse.
  static float GetAxis(std::string_view name);
  /// Unsmoothed: -1, 0 or 1 for keys.
  static float GetAxisRaw(std::string_view name);
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);

  // --- Keys -------------------------------------------------------------------------------------
  /// Held now.
  static bool GetKey(KeyCode key);
  /// Went down this frame (true for exactly one frame).
  static bool GetKeyDown(KeyCode key);
  /// Went up this frame.
  static bool GetKeyUp(KeyCode key);
  /// By name: "space", "left shift", "r", "escape", "f3", "up".
  static bool GetKey(std::string_view keyName);
  static bool GetKeyDown(std::string_view keyName);
  static bool GetKeyUp(std::string_view keyName);
  static bool anyKey();
  static bool anyKeyDown();

  // --- Mouse ------------------------------------------------------------------------------------
  /// 0 primary, 1 secondary, 2 middle; other values read false.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  /// Pixels from the bottom-left corner of the window.
  static glm::vec2 mousePosition();
  static glm::vec2 mouseScrollDelta();

  // --- Touch ------------------------------------------------------------------------------------
  static int touchCount();
  /// Throws std::out_of_range outside 0..touchCount()-1.
  static Touch GetTouch(int index);
};

}  // namespace engine
