// An input sink that writes down every call, for checking what an input source feeds.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/input/InputSink.h"
#include "engine/input/KeyCode.h"

namespace render {

// Turns each input event it receives into one short line of text and appends it to a single list,
// so a test can compare what was fed, and in what order across keys, mouse, touch and controller,
// with plain strings. Nothing is filtered, merged or checked for pairing. Numbers are written as
// whole numbers, so small differences vanish from the text.
class RecordingSink final : public engine::InputSink {
 public:
  std::vector<std::string> calls;
  // Kept unrounded, since the text in calls loses fractions: a delta of 0.4 reads as 0 there. Only
  // MouseMoved sets these two; wheel and touch leave them alone.
  glm::vec2 lastPosition{0};
  glm::vec2 lastDelta{0};

  static std::string Vec(glm::vec2 v) {
    // The cast cuts toward zero, so half is added away from zero first: 2.5 gives 3 and -2.5 gives
    // -3.
    auto round = [](float f) { return std::to_string(static_cast<int>(f + (f < 0 ? -0.5f : 0.5f))); };
    return round(v.x) + "," + round(v.y);
  }

  void KeyDown(engine::KeyCode key) override { calls.push_back("down " + std::string(engine::KeyName(key))); }
  void KeyUp(engine::KeyCode key) override { calls.push_back("up " + std::string(engine::KeyName(key))); }
  void ControllerButton(int button, bool down) override { calls.push_back("button " + std::to_string(button) + (down ? " down" : " up")); }
  void ControllerAxisMoved(engine::ControllerAxis axis, float value) override {
    // In hundredths, cut toward zero without rounding: 0.999 is written as 99.
    calls.push_back("axis " + std::to_string(static_cast<int>(axis)) + " " + std::to_string(static_cast<int>(value * 100)));
  }
  void MouseMoved(glm::vec2 position, glm::vec2 delta) override {
    lastPosition = position;
    lastDelta = delta;
    calls.push_back("move " + Vec(position) + " by " + Vec(delta));
  }
  void MouseButton(int button, bool down) override { calls.push_back("mouse " + std::to_string(button) + (down ? " down" : " up")); }
  void MouseWheel(glm::vec2 delta) override { calls.push_back("wheel " + Vec(delta)); }
  void TouchDown(int finger, glm::vec2 position) override { calls.push_back("touch " + std::to_string(finger) + " down " + Vec(position)); }
  void TouchMoved(int finger, glm::vec2 position) override { calls.push_back("touch " + std::to_string(finger) + " move " + Vec(position)); }
  void TouchUp(int finger, glm::vec2 position, bool canceled) override {
    calls.push_back("touch " + std::to_string(finger) + (canceled ? " cancel " : " up ") + Vec(position));
  }
  void ScreenResized(int width, int height) override { calls.push_back("screen " + std::to_string(width) + "x" + std::to_string(height)); }
  void SetAxisOverride(std::string_view axis, float value) override {
    // In hundredths, but rounded, unlike ControllerAxisMoved: 0.999 is written as 100.
    calls.push_back("hold " + std::string(axis) + " " + std::to_string(static_cast<int>(value * 100 + (value < 0 ? -0.5f : 0.5f))));
  }
  void ClearAxisOverride(std::string_view axis) override { calls.push_back("release " + std::string(axis)); }
};

}  // namespace render
