// What an input source feeds: the calls a platform event pump makes, one per event,
// in the order the events happened. The input system implements it.
//
// A source reports positions in pixels from the window's bottom-left corner, y up (an
// SDL pump flips y: y = height - 1 - event.y, and negates yrel). Mouse events that the
// platform synthesises from touches should be dropped (SDL: which == SDL_TOUCH_MOUSEID):
// the input system derives the mouse from the first finger itself.
#pragma once

#include <glm/vec2.hpp>
#include <string_view>

#include "engine/input/InputTypes.h"
#include "engine/input/KeyCode.h"

namespace engine {

class InputSink {
 public:
  virtual ~InputSink() = default;

  // --- Keyboard and controller buttons ------------------------------------------------------
  virtual void KeyDown(KeyCode key) = 0;
  virtual void KeyUp(KeyCode key) = 0;
  /// Controller button 0 to 15 (south face button first).
  virtual void ControllerButton(int button, bool down) = 0;
  /// A stick or trigger value in -1..1 (sticks: right and up positive).
  virtual void ControllerAxisMoved(ControllerAxis axis, float value) = 0;

  // --- Mouse ----------------------------------------------------------------------------------
  /// The pointer is now at position; delta is the device's motion, which keeps coming while
  /// the cursor is locked and the position stands still.
  virtual void MouseMoved(glm::vec2 position, glm::vec2 delta) = 0;
  /// Button 0 primary, 1 secondary, 2 middle, 3 and 4 extra.
  virtual void MouseButton(int button, bool down) = 0;
  /// Wheel notches; y positive away from the user.
  virtual void MouseWheel(glm::vec2 delta) = 0;

  // --- Touch ----------------------------------------------------------------------------------
  virtual void TouchDown(int fingerId, glm::vec2 position) = 0;
  virtual void TouchMoved(int fingerId, glm::vec2 position) = 0;
  /// The finger left the screen, or the platform took the touch away (canceled).
  virtual void TouchUp(int fingerId, glm::vec2 position, bool canceled) = 0;

  // --- Window and scripted values -------------------------------------------------------------
  /// The window's drawable size in pixels.
  virtual void ScreenResized(int width, int height) = 0;
  /// Forces a named axis to a value until cleared (scripted runs and bots steer this way).
  virtual void SetAxisOverride(std::string_view axis, float value) = 0;
  virtual void ClearAxisOverride(std::string_view axis) = 0;
};

}  // namespace engine
