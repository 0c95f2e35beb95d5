// The plain values input is read in: touches, pointer events for the UI, controller
// axes and the cursor's lock mode. Screen positions are pixels from the bottom-left
// corner of the window, y up.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen, as seen in this frame.
struct Touch {
  int fingerId = 0;
  glm::vec2 position{0};
  /// Motion since the previous frame.
  glm::vec2 deltaPosition{0};
  TouchPhase phase = TouchPhase::Began;
};

enum class ControllerAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum class CursorLockMode { None, Locked, Confined };

/// The kind of device the player touched last: what the game's prompts name.
enum class InputDevice { KeyboardMouse, Gamepad, Touch };

/// Which device a pointer event came from: the mouse, or one finger.
enum class PointerKind { Mouse, Touch };
enum class PointerPhase { Down, Move, Up, Cancel };

/// One press, motion or release of the mouse's primary button or of a finger, in the
/// order they happened within the frame; the UI's event system replays them.
struct PointerEvent {
  PointerKind kind = PointerKind::Mouse;
  /// The finger id; -1 for the mouse.
  int id = -1;
  PointerPhase phase = PointerPhase::Down;
  glm::vec2 position{0};
};

}  // namespace engine
