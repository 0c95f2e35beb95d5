// The input system: asks its source for the frame's events at the start of every frame
// (the first thing a frame does), and holds the state that Input, Cursor and Screen
// read for the rest of the frame. "Down" and "up" are true for exactly the frame in
// which the event arrived; a press and release within one frame shows both edges.
//
// Key axes ("Horizontal", "Vertical") are smoothed like a keyboard axis usually is: they
// move towards the keys' target at `sensitivity` per second of unscaled time and fall
// back at `gravity`, so they keep working while game time is stopped. GetAxisRaw gives
// the unsmoothed -1, 0 or 1. Mouse axes are this frame's motion in pixels times
// `sensitivity` (0.1), the same raw or not.
#pragma once

#include <array>
#include <bitset>
#include <glm/vec2.hpp>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/System.h"
#include "engine/input/AxisDefinition.h"
#include "engine/input/InputSink.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputTypes.h"

namespace engine {

class Runtime;
class ScriptedInputSource;

class InputSystem final : public System, public InputSink {
 public:
  static constexpr int kDefaultScreenWidth = 1920;
  static constexpr int kDefaultScreenHeight = 1080;

  /// Starts with a scripted source and the default axes table.
  explicit InputSystem(Runtime& runtime);
  ~InputSystem() override;

  void BeginFrame() override;

  // --- Source ---------------------------------------------------------------------------------
  /// Replaces the source (the front end installs the window's event pump).
  void SetSource(std::unique_ptr<InputSource> source);
  InputSource& source() { return *source_; }
  /// The source when it is the scripted one, or null.
  ScriptedInputSource* scripted();

  // --- Keys and buttons -----------------------------------------------------------------------
  bool GetKey(KeyCode key) const { return Test(held_, key); }
  bool GetKeyDown(KeyCode key) const { return Test(down_, key); }
  bool GetKeyUp(KeyCode key) const { return Test(up_, key); }
  /// By name ("space"); an unknown name logs an error once and reads false.
  bool GetKey(std::string_view keyName);
  bool GetKeyDown(std::string_view keyName);
  bool GetKeyUp(std::string_view keyName);
  bool anyKey() const { return held_.any(); }
  bool anyKeyDown() const { return down_.any(); }

  // --- Virtual axes and buttons ---------------------------------------------------------------
  /// An unknown name logs an error once and reads 0 (or false).
  float GetAxis(std::string_view name);
  float GetAxisRaw(std::string_view name);
  bool GetButton(std::string_view name);
  bool GetButtonDown(std::string_view name);
  bool GetButtonUp(std::string_view name);
  /// Adds an entry to the axes table.
  void DefineAxis(AxisDefinition axis);
  /// The first entry of this name (the one a player's bindings change), or null.
  AxisDefinition* FindAxis(std::string_view name);
  /// Calls change on every entry of this name.
  template <class Change>
  void ForEachAxis(std::string_view name, Change change) {
    for (AxisDefinition& axis : axes_)
      if (axis.name == name) change(axis);
  }
  void ClearAxes();
  const std::vector<AxisDefinition>& axes() const { return axes_; }

  /// A controller stick or trigger now, -1 to 1 (0 to 1 for triggers).
  float controllerAxis(ControllerAxis axis) const {
    return axis == ControllerAxis::Count ? 0.0f : controllerAxes_[static_cast<size_t>(axis)];
  }

  // --- Mouse ----------------------------------------------------------------------------------
  glm::vec2 mousePosition() const { return mousePosition_; }
  /// Motion this frame, in pixels.
  glm::vec2 mouseDelta() const { return mouseDelta_; }
  glm::vec2 mouseScrollDelta() const { return scrollDelta_; }
  /// True once a real mouse has reported a position (a finger moving the simulated one does not count).
  bool mousePresent() const { return mousePresent_; }
  /// The first finger also drives the mouse position and button 0 (on by default).
  bool simulateMouseWithTouches = true;

  // --- Touch and pointer events ---------------------------------------------------------------
  const std::vector<Touch>& touches() const { return touches_; }
  /// This frame's presses, motions and releases of the primary button and the fingers, in order.
  const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }

  // --- Devices -------------------------------------------------------------------------------
  /// The device of the last key press, mouse motion or click, controller button or stick
  /// push, or touch (keyboard and mouse until any arrives).
  InputDevice lastDevice() const { return lastDevice_; }
  /// A finger has touched the screen at some time in this run.
  bool touchSeen() const { return touchSeen_; }

  // --- Screen and cursor ------------------------------------------------------------------------
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  CursorLockMode cursorLockState() const { return lockState_; }
  void SetCursorLockState(CursorLockMode mode) { lockState_ = mode; }
  bool cursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

  // --- InputSink: what the source feeds ---------------------------------------------------------
  void KeyDown(KeyCode key) override;
  void KeyUp(KeyCode key) override;
  void ControllerButton(int button, bool down) override;
  void ControllerAxisMoved(ControllerAxis axis, float value) override;
  void MouseMoved(glm::vec2 position, glm::vec2 delta) override;
  void MouseButton(int button, bool down) override;
  void MouseWheel(glm::vec2 delta) override;
  void TouchDown(int fingerId, glm::vec2 position) override;
  void TouchMoved(int fingerId, glm::vec2 position) override;
  void TouchUp(int fingerId, glm::vec2 position, bool canceled) override;
  void ScreenResized(int width, int height) override;
  void SetAxisOverride(std::string_view axis, float value) override;
  void ClearAxisOverride(std::string_view axis) override;

 private:
  using KeySet = std::bitset<kKeyCodeCount>;
  struct AxisState {
    float value = 0;
    float raw = 0;
  };

  static bool Test(const KeySet& set, KeyCode key) { return set.test(static_cast<size_t>(key)); }
  void SetKey(KeyCode key, bool down);
  void DefineDefaultAxes();
  void AgeTouches();
  void UpdateAxes(float unscaledDeltaTime);
  Touch* FindLiveTouch(int fingerId);
  /// Reads a named axis; false (after one log line) when the name is not in the table.
  bool ReadAxis(std::string_view name, float& value, float& raw);
  bool KnownKeyName(std::string_view name, KeyCode& key);
  void ReportUnknown(std::string_view what, std::string_view name);

  Runtime& runtime_;
  std::unique_ptr<InputSource> source_;

  KeySet held_, down_, up_;
  std::vector<AxisDefinition> axes_;
  std::vector<AxisState> axisStates_;  // parallel to axes_
  std::unordered_map<std::string, float> overrides_;
  std::array<float, static_cast<size_t>(ControllerAxis::Count)> controllerAxes_{};
  std::set<std::string, std::less<>> reported_;  // unknown names already logged

  glm::vec2 mousePosition_{0};
  glm::vec2 mouseDelta_{0};
  glm::vec2 scrollDelta_{0};
  bool mousePresent_ = false;

  std::vector<Touch> touches_;
  // Fingers that began and ended within one frame: Began shows now, the end next frame.
  std::vector<std::pair<int, TouchPhase>> endingNextFrame_;
  int mouseFinger_ = -1;               // the finger driving the simulated mouse, or -1
  std::vector<PointerEvent> pointerEvents_;

  int screenWidth_ = kDefaultScreenWidth;
  int screenHeight_ = kDefaultScreenHeight;
  InputDevice lastDevice_ = InputDevice::KeyboardMouse;
  bool touchSeen_ = false;
  CursorLockMode lockState_ = CursorLockMode::None;
  bool cursorVisible_ = true;
};

}  // namespace engine
