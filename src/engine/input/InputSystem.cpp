/*
 * Turns the events of an input source into state that is read once per frame: held keys with their
 * down and up edges, mouse motion, touches, pointer events and axis values. BeginFrame drops the
 * last frame's edges and motion, ages the touches, lets the source call back into the sink
 * methods, and then moves the axes. Mouse and controller buttons are stored as key codes and the
 * first finger can act as the mouse, so one set of key bits serves key, button and key-axis
 * queries. Axis definitions and their states sit in two lists matched by index.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInputSource.h"

namespace engine {

namespace {

// How far a stick or trigger must move to count as the player using the pad.
constexpr float kDevicePush = 0.5f;

}  // namespace

InputSystem::InputSystem(Runtime& runtime)
    : runtime_(runtime), source_(std::make_unique<ScriptedInputSource>()) {
  DefineDefaultAxes();
}

InputSystem::~InputSystem() = default;

// A null source brings back a scripted one, so source_ is never null and BeginFrame can pump it
// unchecked.
void InputSystem::SetSource(std::unique_ptr<InputSource> source) {
  source_ = source ? std::move(source) : std::make_unique<ScriptedInputSource>();
}

// Null while some other kind of source is installed.
ScriptedInputSource* InputSystem::scripted() { return dynamic_cast<ScriptedInputSource*>(source_.get()); }

// --- The frame ---------------------------------------------------------------------------------

void InputSystem::BeginFrame() {
  // All of this must be cleared before the pump refills it. Held keys and controller axes are left
  // alone, since they last until an event changes them.
  down_.reset();
  up_.reset();
  mouseDelta_ = {0, 0};
  scrollDelta_ = {0, 0};
  pointerEvents_.clear();
  AgeTouches();
  source_->Pump(*this);
  // Runs after the pump so that a key pressed this frame already moves its axis. Unscaled time
  // keeps axes responding while the time scale is 0.
  UpdateAxes(static_cast<float>(runtime_.time().unscaledDeltaTime));
}

// Gives each touch its phase for the new frame before events arrive. A finger that lands and lifts
// within frame 10 reads Began in 10, Ended in 11, and is gone in 12.
void InputSystem::AgeTouches() {
  // Removal comes before the queued endings are applied below; the other way round, those touches
  // would vanish before their end could be read.
  std::erase_if(touches_, [](const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  });
  for (Touch& touch : touches_) {
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = {0, 0};
    for (const auto& [finger, phase] : endingNextFrame_)
      if (finger == touch.fingerId) touch.phase = phase;
  }
  endingNextFrame_.clear();
}

void InputSystem::UpdateAxes(float dt) {
  for (size_t i = 0; i < axes_.size(); ++i) {
    const AxisDefinition& axis = axes_[i];
    AxisState& state = axisStates_[i];
    float sign = axis.invert ? -1.0f : 1.0f;
    switch (axis.source) {
      case AxisSource::Keys: {
        bool positive = GetKey(axis.positive) || GetKey(axis.altPositive);
        bool negative = GetKey(axis.negative) || GetKey(axis.altNegative);
        // Opposite keys held together cancel to 0, and the axis then falls back by gravity.
        float target = sign * (static_cast<float>(positive) - static_cast<float>(negative));
        // At 0.6 with the opposite key pressed, the value drops to 0 at once instead of first
        // sliding back through 0.6.
        if (axis.snap && target != 0 && state.value != 0 && (target > 0) != (state.value > 0)) state.value = 0;
        // With sensitivity 3 and a frame of 1/60 s the step is 0.05, so a full press takes about
        // 20 frames.
        state.value = target != 0 ? Mathf::MoveTowards(state.value, target, axis.sensitivity * dt)
                                  : Mathf::MoveTowards(state.value, 0, axis.gravity * dt);
        state.raw = target;
        break;
      }
      // Motion is already an amount per frame, so it is not multiplied by dt: 40 pixels at 0.1
      // read as 4.
      case AxisSource::MouseX: state.value = state.raw = sign * mouseDelta_.x * axis.sensitivity; break;
      case AxisSource::MouseY: state.value = state.raw = sign * mouseDelta_.y * axis.sensitivity; break;
      case AxisSource::MouseWheel: state.value = state.raw = sign * scrollDelta_.y * axis.sensitivity; break;
      case AxisSource::Controller: {
        float value = controllerAxes_[static_cast<size_t>(axis.controllerAxis)];
        // The dead zone is tested on the stick's own value, before sign and sensitivity: with a
        // dead zone of 0.19, 0.15 reads 0 and 0.5 passes.
        state.value = state.raw = std::abs(value) < axis.dead ? 0.0f : sign * value * axis.sensitivity;
        break;
      }
    }
    if (std::abs(state.value) < axis.dead) state.value = 0;
  }
}

// --- Queries -----------------------------------------------------------------------------------

void InputSystem::ReportUnknown(std::string_view what, std::string_view name) {
  // The kind is part of the key, so a name missing both as an axis and as a button is logged once
  // for each.
  std::string key = std::string(what) + ":" + std::string(name);
  if (reported_.insert(key).second) Log::Error(std::string(what) + " \"" + std::string(name) + "\" is not defined");
}

// A false result stops the callers' && before they read key, which is then still unset.
bool InputSystem::KnownKeyName(std::string_view name, KeyCode& key) {
  auto found = KeyFromName(name);
  if (!found) {
    ReportUnknown("input key", name);
    return false;
  }
  key = *found;
  return true;
}

bool InputSystem::GetKey(std::string_view keyName) {
  KeyCode key;
  return KnownKeyName(keyName, key) && GetKey(key);
}
bool InputSystem::GetKeyDown(std::string_view keyName) {
  KeyCode key;
  return KnownKeyName(keyName, key) && GetKeyDown(key);
}
bool InputSystem::GetKeyUp(std::string_view keyName) {
  KeyCode key;
  return KnownKeyName(keyName, key) && GetKeyUp(key);
}

bool InputSystem::ReadAxis(std::string_view name, float& value, float& raw) {
  // An override beats the table and also works for a name that no axis defines.
  if (auto found = overrides_.find(std::string(name)); found != overrides_.end()) {
    value = raw = found->second;
    return true;
  }
  bool known = false;
  value = raw = 0;
  for (size_t i = 0; i < axes_.size(); ++i) {
    if (axes_[i].name != name) continue;
    known = true;
    // Keys at 0.4 and a stick at -0.9 read -0.9; on equal magnitudes the earlier entry stays.
    // Value and raw are chosen separately and may come from different entries.
    if (std::abs(axisStates_[i].value) > std::abs(value)) value = axisStates_[i].value;
    if (std::abs(axisStates_[i].raw) > std::abs(raw)) raw = axisStates_[i].raw;
  }
  if (!known) ReportUnknown("input axis", name);
  return known;
}

float InputSystem::GetAxis(std::string_view name) {
  float value = 0, raw = 0;
  ReadAxis(name, value, raw);
  return value;
}

float InputSystem::GetAxisRaw(std::string_view name) {
  float value = 0, raw = 0;
  ReadAxis(name, value, raw);
  return raw;
}

// Only the positive keys press a button, and one held key among the entries sharing the name is
// enough.
bool InputSystem::GetButton(std::string_view name) {
  bool known = false;
  for (const AxisDefinition& axis : axes_) {
    if (axis.name != name) continue;
    known = true;
    if (GetKey(axis.positive) || GetKey(axis.altPositive)) return true;
  }
  // Reached when nothing is pressed; known keeps an idle button from being reported as undefined.
  if (!known) ReportUnknown("input button", name);
  return false;
}

// Edges belong to keys, not to the button as a whole: pressing the mouse button while left control
// is held gives another down for "Fire1".
bool InputSystem::GetButtonDown(std::string_view name) {
  bool known = false;
  for (const AxisDefinition& axis : axes_) {
    if (axis.name != name) continue;
    known = true;
    if (GetKeyDown(axis.positive) || GetKeyDown(axis.altPositive)) return true;
  }
  if (!known) ReportUnknown("input button", name);
  return false;
}

// In the same way, releasing one key reads as up even while another still holds the button.
bool InputSystem::GetButtonUp(std::string_view name) {
  bool known = false;
  for (const AxisDefinition& axis : axes_) {
    if (axis.name != name) continue;
    known = true;
    if (GetKeyUp(axis.positive) || GetKeyUp(axis.altPositive)) return true;
  }
  if (!known) ReportUnknown("input button", name);
  return false;
}

// Both lists must grow together, because UpdateAxes and ReadAxis use one index for both.
void InputSystem::DefineAxis(AxisDefinition axis) {
  axes_.push_back(std::move(axis));
  axisStates_.emplace_back();
}

// Finds the first entry of that name. The pointer leads into the vector, so adding or clearing
// axes can invalidate it.
AxisDefinition* InputSystem::FindAxis(std::string_view name) {
  for (AxisDefinition& axis : axes_)
    if (axis.name == name) return &axis;
  return nullptr;
}

void InputSystem::ClearAxes() {
  axes_.clear();
  axisStates_.clear();
}

void InputSystem::DefineDefaultAxes() {
  auto keys = [](std::string name, KeyCode negative, KeyCode positive, KeyCode altNegative, KeyCode altPositive) {
    AxisDefinition axis;
    axis.name = std::move(name);
    axis.negative = negative;
    axis.positive = positive;
    axis.altNegative = altNegative;
    axis.altPositive = altPositive;
    return axis;
  };
  // A button is an axis with only positive keys; it does not need smoothing.
  auto button = [&keys](std::string name, KeyCode key, KeyCode alt) {
    AxisDefinition axis = keys(std::move(name), KeyCode::None, key, KeyCode::None, alt);
    // At 1000 units per second a 1/60 s frame allows a step of about 16, so the value reaches 0 or
    // 1 at once.
    axis.gravity = axis.sensitivity = 1000;
    return axis;
  };
  auto motion = [](std::string name, AxisSource source, float sensitivity) {
    AxisDefinition axis;
    axis.name = std::move(name);
    axis.source = source;
    axis.sensitivity = sensitivity;
    // No dead zone, so even the smallest motion gets through.
    axis.dead = 0;
    return axis;
  };
  auto stick = [](std::string name, ControllerAxis which) {
    AxisDefinition axis;
    axis.name = std::move(name);
    axis.source = AxisSource::Controller;
    axis.controllerAxis = which;
    axis.sensitivity = 1;
    axis.dead = 0.19f;  // worn sticks rest up to a fifth off centre
    return axis;
  };
  DefineAxis(keys("Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D));
  DefineAxis(keys("Vertical", KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W));
  // Shares its name with the key entry above; ReadAxis picks whichever is pushed further.
  DefineAxis(stick("Horizontal", ControllerAxis::LeftX));
  DefineAxis(stick("Vertical", ControllerAxis::LeftY));
  // 0.1 per pixel keeps look sensitivities in the familiar range of 1 to 20.
  DefineAxis(motion("Mouse X", AxisSource::MouseX, 0.1f));
  DefineAxis(motion("Mouse Y", AxisSource::MouseY, 0.1f));
  DefineAxis(motion("Mouse ScrollWheel", AxisSource::MouseWheel, 0.1f));
  // A button's first entry holds a key and a pad's button, which a player may rebind.
  DefineAxis(button("Fire1", KeyCode::LeftControl, KeyCode::JoystickButton0));
  DefineAxis(button("Fire1", KeyCode::Mouse0, KeyCode::None));
  DefineAxis(button("Fire2", KeyCode::LeftAlt, KeyCode::Mouse1));
  DefineAxis(button("Fire3", KeyCode::LeftShift, KeyCode::Mouse2));
  DefineAxis(button("Jump", KeyCode::Space, KeyCode::JoystickButton3));
  DefineAxis(button("Submit", KeyCode::Return, KeyCode::JoystickButton0));
  DefineAxis(button("Cancel", KeyCode::Escape, KeyCode::JoystickButton1));
}

// --- What the source feeds -----------------------------------------------------------------------

void InputSystem::SetKey(KeyCode key, bool down) {
  // None must never become held: axes and buttons use it for unassigned keys and still query it.
  if (key == KeyCode::None) return;
  auto index = static_cast<size_t>(key);
  // Key repeat sends more downs while held; only the first is an edge.
  if (down && !held_.test(index)) down_.set(index);
  // An up without a held key leaves no edge. Edges are judged against held_ before it changes, so
  // a press and release within one frame sets both edges and leaves the key not held.
  if (!down && held_.test(index)) up_.set(index);
  held_.set(index, down);
}

void InputSystem::KeyDown(KeyCode key) {
  SetKey(key, true);
  lastDevice_ = IsControllerButton(key) ? InputDevice::Gamepad : InputDevice::KeyboardMouse;
}
void InputSystem::KeyUp(KeyCode key) { SetKey(key, false); }
void InputSystem::ControllerButton(int button, bool down) {
  SetKey(ControllerButtonKey(button), down);
  // Only a press counts as using the pad; a release does not switch the device.
  if (down) lastDevice_ = InputDevice::Gamepad;
}

void InputSystem::ControllerAxisMoved(ControllerAxis axis, float value) {
  if (axis == ControllerAxis::Count) return;
  // Stays until the next report, so a stick held still keeps its value without further events.
  controllerAxes_[static_cast<size_t>(axis)] = Mathf::Clamp(value, -1.0f, 1.0f);
  // A resting stick drifts a little; only a real push says the player picked the pad up.
  if (std::abs(value) >= kDevicePush) lastDevice_ = InputDevice::Gamepad;
}

void InputSystem::MouseMoved(glm::vec2 position, glm::vec2 delta) {
  // The first report counts as a move even if it matches the initial position.
  bool moved = !mousePresent_ || position != mousePosition_;
  mousePresent_ = true;
  mousePosition_ = position;
  // Several events may arrive in one frame, so their motion adds up.
  mouseDelta_ += delta;
  // With a locked cursor only delta changes: that still marks the mouse as in use but sends no
  // pointer move.
  if (moved || delta != glm::vec2(0)) lastDevice_ = InputDevice::KeyboardMouse;
  if (moved) pointerEvents_.push_back({PointerKind::Mouse, -1, PointerPhase::Move, position});
}

void InputSystem::MouseButton(int button, bool down) {
  KeyCode key = MouseButtonKey(button);
  if (key == KeyCode::None) return;
  // Must be read before SetKey changes it; repeated downs or ups of the primary button then send
  // no second pointer event.
  bool wasHeld = GetKey(key);
  SetKey(key, down);
  lastDevice_ = InputDevice::KeyboardMouse;
  if (button == 0 && wasHeld != down)
    pointerEvents_.push_back({PointerKind::Mouse, -1, down ? PointerPhase::Down : PointerPhase::Up, mousePosition_});
}

void InputSystem::MouseWheel(glm::vec2 delta) { scrollDelta_ += delta; }

// Searches from the newest touch, since a finger id can land again while its ended touch is still
// listed for its last frame. A touch that has ended, or is queued to end, counts as gone.
Touch* InputSystem::FindLiveTouch(int fingerId) {
  for (auto touch = touches_.rbegin(); touch != touches_.rend(); ++touch) {
    if (touch->fingerId != fingerId) continue;
    if (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) return nullptr;
    for (const auto& ending : endingNextFrame_)
      if (ending.first == fingerId) return nullptr;
    return &*touch;
  }
  return nullptr;
}

void InputSystem::TouchDown(int fingerId, glm::vec2 position) {
  lastDevice_ = InputDevice::Touch;
  touchSeen_ = true;
  touches_.push_back({fingerId, position, {0, 0}, TouchPhase::Began});
  pointerEvents_.push_back({PointerKind::Touch, fingerId, PointerPhase::Down, position});
  // A negative mouseFinger_ means no finger drives the mouse. Later fingers do not take over, and
  // the jump to the landing point adds nothing to mouseDelta_.
  if (simulateMouseWithTouches && mouseFinger_ < 0) {
    mouseFinger_ = fingerId;
    mousePosition_ = position;
    SetKey(KeyCode::Mouse0, true);
  }
}

void InputSystem::TouchMoved(int fingerId, glm::vec2 position) {
  Touch* touch = FindLiveTouch(fingerId);
  if (touch == nullptr) return;  // a finger we never saw land
  glm::vec2 delta = position - touch->position;
  // Sums all moves of the frame, while position holds the latest.
  touch->deltaPosition += delta;
  touch->position = position;
  // A finger that lands and moves in one frame keeps Began, so the landing is not missed.
  if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
  pointerEvents_.push_back({PointerKind::Touch, fingerId, PointerPhase::Move, position});
  if (fingerId == mouseFinger_) {
    mousePosition_ = position;
    mouseDelta_ += delta;
  }
}

void InputSystem::TouchUp(int fingerId, glm::vec2 position, bool canceled) {
  Touch* touch = FindLiveTouch(fingerId);
  if (touch == nullptr) return;
  TouchPhase end = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
  touch->deltaPosition += position - touch->position;
  touch->position = position;
  // The landing must be readable for a whole frame, so the end waits for AgeTouches. The pointer
  // event and the mouse release below are not delayed.
  if (touch->phase == TouchPhase::Began) endingNextFrame_.emplace_back(fingerId, end);
  else touch->phase = end;
  pointerEvents_.push_back({PointerKind::Touch, fingerId, canceled ? PointerPhase::Cancel : PointerPhase::Up, position});
  if (fingerId == mouseFinger_) {
    // Frees the mouse for the next finger to land; fingers already down do not inherit it.
    mouseFinger_ = -1;
    mousePosition_ = position;
    SetKey(KeyCode::Mouse0, false);
  }
}

void InputSystem::ScreenResized(int width, int height) {
  // A size of at least 1 lets the dimensions be used as divisors even when a window reports 0.
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

// Stays in force across frames until cleared. It affects the axis queries only; the button queries
// read keys and ignore it.
void InputSystem::SetAxisOverride(std::string_view axis, float value) { overrides_[std::string(axis)] = value; }
void InputSystem::ClearAxisOverride(std::string_view axis) { overrides_.erase(std::string(axis)); }

}  // namespace engine
