// Input that tests and the headless runner script: each call queues one event, and
// the next frame receives everything queued since the last one, in order. Held keys
// and buttons stay held until released, as on a real keyboard.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

class ScriptedInputSource final : public InputSource {
 public:
  void Pump(InputSink& sink) override;
  /// Events queued for the next frame.
  size_t pendingCount() const { return queue_.size(); }

  // --- Keys (names as KeyFromName spells them; an unknown name throws std::invalid_argument)
  void Press(KeyCode key);
  void Release(KeyCode key);
  void Press(std::string_view keyName);
  void Release(std::string_view keyName);
  /// Press and release within one frame: down and up are both seen, the key is never held.
  void Tap(KeyCode key);

  // --- Mouse ----------------------------------------------------------------------------------
  /// Moves the pointer to position; the motion delta is the distance from the last one.
  void MoveMouse(glm::vec2 position);
  /// Moves the pointer by delta (mouse-look motion; the position follows).
  void MoveMouseBy(glm::vec2 delta);
  void MouseDown(int button = 0);
  void MouseUp(int button = 0);
  void Wheel(glm::vec2 delta);
  glm::vec2 mousePosition() const { return mouse_; }

  // --- Touch ----------------------------------------------------------------------------------
  void TouchDown(int fingerId, glm::vec2 position);
  void TouchMove(int fingerId, glm::vec2 position);
  void TouchUp(int fingerId, glm::vec2 position);
  void TouchCancel(int fingerId, glm::vec2 position);

  // --- Controller, axes, window ---------------------------------------------------------------
  void ControllerButton(int button, bool down);
  void ControllerAxis(engine::ControllerAxis axis, float value);
  /// Holds a named axis ("Horizontal") at value until ClearAxis.
  void SetAxis(std::string axis, float value);
  void ClearAxis(std::string axis);
  void ResizeScreen(int width, int height);

 private:
  using Event = std::function<void(InputSink&)>;
  void Queue(Event event) { queue_.push_back(std::move(event)); }
  static KeyCode Named(std::string_view keyName);

  std::vector<Event> queue_;
  glm::vec2 mouse_{0};
};

}  // namespace engine
