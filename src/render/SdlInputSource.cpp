/*
 * Turns SDL events into calls on the engine's InputSink. Queue keeps the input events as they
 * arrive, and Pump later replays them in that order through Translate, after announcing any resize
 * and before sending the look motion gathered by the touch controls. Mouse and finger positions
 * leave here in drawable pixels with y counted up from the bottom. A finger belongs either to the
 * touch controls or to the sink from landing to lifting, and each finger and controller stays in a
 * map until it goes.
 */
#include "render/SdlInputSource.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/input/InputSink.h"
#include "engine/input/InputTypes.h"
#include "render/KeyMap.h"
#include "render/TouchControls.h"

namespace render {

namespace {

// Finger drags cover fewer pixels than mouse swipes for the same intent.
constexpr float kTouchLookScale = 1.5f;

// SDL numbers a controller's buttons A B X Y Back Guide Start, the stick clicks, the
// bumpers, then the d-pad; the game's bindings and the UI's navigation count them in an
// Xbox layout (engine::PadButton).
int PadButtonIndex(Uint8 sdlButton) {
  using engine::PadButton;
  auto index = [](PadButton button) { return static_cast<int>(button); };
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return index(PadButton::A);
    case SDL_CONTROLLER_BUTTON_B: return index(PadButton::B);
    case SDL_CONTROLLER_BUTTON_X: return index(PadButton::X);
    case SDL_CONTROLLER_BUTTON_Y: return index(PadButton::Y);
    case SDL_CONTROLLER_BUTTON_BACK: return index(PadButton::Back);
    case SDL_CONTROLLER_BUTTON_GUIDE: return index(PadButton::Guide);
    case SDL_CONTROLLER_BUTTON_START: return index(PadButton::Start);
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return index(PadButton::LeftStick);
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return index(PadButton::RightStick);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return index(PadButton::LeftBumper);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return index(PadButton::RightBumper);
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return index(PadButton::DpadUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return index(PadButton::DpadDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return index(PadButton::DpadLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return index(PadButton::DpadRight);
    // Buttons with no place in that layout give -1, which Translate drops.
    default: return -1;
  }
}

// SDL counts left, middle, right as 1, 2, 3; here right comes before middle, so subtracting one
// from SDL's number would swap those two.
int MouseButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
  }
}

// Full positive deflection gives exactly 1. The raw range reaches one step further down, so -32768
// gives about -1.00003, a hair past -1.
float AxisValue(Sint16 raw) { return static_cast<float>(raw) / 32767.0f; }

}  // namespace

// Both sizes are held to at least 1 here and in Resize, because ToPixels divides by the window's
// size, and a minimised window may report 0.
SdlInputSource::SdlInputSource(glm::ivec2 windowSize, glm::ivec2 drawableSize)
    : windowSize_(glm::max(windowSize, glm::ivec2(1))), drawableSize_(glm::max(drawableSize, glm::ivec2(1))) {}

SdlInputSource::~SdlInputSource() {
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

// Copies the event, so the caller may reuse its own. Nothing reaches the sink until Pump runs.
void SdlInputSource::Queue(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: case SDL_KEYUP: case SDL_MOUSEMOTION: case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: case SDL_FINGERDOWN: case SDL_FINGERMOTION: case SDL_FINGERUP:
    case SDL_CONTROLLERDEVICEADDED: case SDL_CONTROLLERDEVICEREMOVED: case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: case SDL_CONTROLLERAXISMOTION:
      queue_.push_back(event);
      break;
    default:
      break;
  }
}

// The new sizes apply at once, even to events already queued, since these are converted in Pump.
// Several resizes between two pumps reach the sink as one, with the last size.
void SdlInputSource::Resize(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  windowSize_ = glm::max(windowSize, glm::ivec2(1));
  drawableSize_ = glm::max(drawableSize, glm::ivec2(1));
  resized_ = true;
}

// The controls are borrowed, not owned: they must outlive their use here or be replaced by null.
// An empty onWidget counts as no widget anywhere.
void SdlInputSource::SetTouchControls(TouchControls* controls, std::function<bool(glm::vec2)> onWidget) {
  controls_ = controls;
  onWidget_ = std::move(onWidget);
}

// Scales window units to drawable pixels and flips y. With an 800x600 window on a 1600x1200
// drawable, (10, 0) becomes (20, 1199) and (10, 599) becomes (20, 1).
glm::vec2 SdlInputSource::ToPixels(float x, float y) const {
  glm::vec2 scale = glm::vec2(drawableSize_) / glm::vec2(windowSize_);
  return {x * scale.x, static_cast<float>(drawableSize_.y) - 1 - y * scale.y};
}

void SdlInputSource::Pump(engine::InputSink& sink) {
  // The new size goes out first, so the positions that follow are already measured against it.
  if (resized_) {
    sink.ScreenResized(drawableSize_.x, drawableSize_.y);
    if (controls_ != nullptr) controls_->SetScreen(glm::vec2(drawableSize_));
    resized_ = false;
  }
  // Nothing called from this loop may call Queue, which would change queue_ while it is being
  // walked.
  for (const SDL_Event& event : queue_) Translate(event, sink);
  queue_.clear();

  glm::vec2 look{0};
  // Taken after the events, so that finger moves translated just now count in this pump rather
  // than the next.
  if (controls_ != nullptr) look = controls_->TakeLookDelta() * kTouchLookScale;
  if (look != glm::vec2(0)) {
    sink.MouseMoved(mouse_, look);  // the pointer stays put: look motion only
  }
}

void SdlInputSource::Translate(const SDL_Event& event, engine::InputSink& sink) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Held keys repeat their down event; the sink hears of the first press alone.
      if (event.key.repeat != 0) return;
      engine::KeyCode key = KeyFromScancode(event.key.keysym.scancode);
      if (key == engine::KeyCode::None) return;
      if (event.type == SDL_KEYDOWN) sink.KeyDown(key);
      else sink.KeyUp(key);
      return;
    }
    case SDL_MOUSEMOTION: {
      // The engine makes its own mouse from the first finger.
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      lastWasTouch_ = false;
      mouse_ = ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      glm::vec2 scale = glm::vec2(drawableSize_) / glm::vec2(windowSize_);
      // Motion is scaled like a position, but y is merely negated: an offset has no origin to flip
      // around.
      glm::vec2 delta{event.motion.xrel * scale.x, -event.motion.yrel * scale.y};
      sink.MouseMoved(mouse_, delta);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return;
      lastWasTouch_ = false;
      int button = MouseButtonIndex(event.button.button);
      if (button < 0) return;
      glm::vec2 at = ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      // A press can arrive at a place no motion event reported. The pointer is moved there before
      // the button goes out, with a zero delta so that the jump does not count as look motion.
      if (at != mouse_) {
        mouse_ = at;
        sink.MouseMoved(mouse_, {0, 0});
      }
      sink.MouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
      // With flipped scrolling SDL reports both axes with the opposite sign; this turns them back.
      float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      sink.MouseWheel({static_cast<float>(event.wheel.x) * flip, static_cast<float>(event.wheel.y) * flip});
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      lastWasTouch_ = true;
      // Finger positions come as fractions of the window, so they are multiplied by the drawable
      // size directly, without ToPixels. On a drawable 1080 high, y = 0.25 gives 1079 - 270 = 809.
      glm::vec2 at{event.tfinger.x * static_cast<float>(drawableSize_.x),
                   static_cast<float>(drawableSize_.y) - 1 - event.tfinger.y * static_cast<float>(drawableSize_.y)};
      int finger = FingerIndex(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      if (finger < 0) return;  // a finger that landed before we were listening
      if (event.type == SDL_FINGERDOWN) {
        // The order decides who gets the finger: a widget under it comes first, then the controls
        // if they accept it, and otherwise the sink.
        bool toControls = controls_ != nullptr && !(onWidget_ && onWidget_(at)) && controls_->FingerDown(finger, at, sink);
        ownedByControls_[finger] = toControls;
        if (!toControls) sink.TouchDown(finger, at);
        return;
      }
      // Ownership was settled on landing and is not asked again, so a drag that wanders over a
      // widget stays with its owner. If the controls were removed meanwhile, their finger's events
      // are dropped rather than passed to the sink, which never saw it land.
      bool owned = ownedByControls_[finger];
      if (event.type == SDL_FINGERMOTION) {
        if (owned && controls_ != nullptr) controls_->FingerMoved(finger, at, sink);
        else if (!owned) sink.TouchMoved(finger, at);
        return;
      }
      if (owned && controls_ != nullptr) controls_->FingerUp(finger, at, sink);
      else if (!owned) sink.TouchUp(finger, at, false);
      // Both entries go together, which frees the number for the next finger.
      ownedByControls_.erase(finger);
      fingers_.erase(event.tfinger.fingerId);
      return;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // For an added device, which is a device index; for a removed one it is the instance id. The
      // map is therefore keyed by the id read from the opened controller.
      if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        // SDL counts the opens of a controller, so a repeated announcement is closed again to
        // leave one open per entry.
        if (controllers_.contains(id)) SDL_GameControllerClose(controller);
        else controllers_[id] = controller;
      }
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      if (auto found = controllers_.find(event.cdevice.which); found != controllers_.end()) {
        SDL_GameControllerClose(found->second);
        controllers_.erase(found);
      }
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (int button = PadButtonIndex(event.cbutton.button); button >= 0)
        sink.ControllerButton(button, event.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    case SDL_CONTROLLERAXISMOTION:
      ControllerAxis(event.caxis, sink);
      return;
    default:
      return;
  }
}

void SdlInputSource::ControllerAxis(const SDL_ControllerAxisEvent& event, engine::InputSink& sink) {
  float value = AxisValue(event.value);
  using engine::ControllerAxis;
  switch (event.axis) {
    // SDL's sticks read down as positive; the engine's read up as positive.
    case SDL_CONTROLLER_AXIS_LEFTX: sink.ControllerAxisMoved(ControllerAxis::LeftX, value); break;
    case SDL_CONTROLLER_AXIS_LEFTY: sink.ControllerAxisMoved(ControllerAxis::LeftY, -value); break;
    case SDL_CONTROLLER_AXIS_RIGHTX: sink.ControllerAxisMoved(ControllerAxis::RightX, value); break;
    case SDL_CONTROLLER_AXIS_RIGHTY: sink.ControllerAxisMoved(ControllerAxis::RightY, -value); break;
    // Triggers rest at 0 and are pressed towards 32767, so they give 0 to 1 and need no sign
    // change.
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: sink.ControllerAxisMoved(ControllerAxis::LeftTrigger, value); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: sink.ControllerAxisMoved(ControllerAxis::RightTrigger, value); break;
    default: break;
  }
}

// Maps SDL's finger id to a small number that stays the same until the finger lifts. With 0 and 1
// down, lifting 0 and landing another finger gives the newcomer 0, while the other remains 1.
// Without create, an unknown id gives -1.
int SdlInputSource::FingerIndex(SDL_FingerID id, bool create) {
  if (auto found = fingers_.find(id); found != fingers_.end()) return found->second;
  if (!create) return -1;
  // The smallest id not in use, as phones number fingers.
  int next = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [next](const auto& entry) { return entry.second == next; })) ++next;
  fingers_[id] = next;
  return next;
}

}  // namespace render
