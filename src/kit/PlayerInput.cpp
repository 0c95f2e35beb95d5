#include "kit/PlayerInput.h"

#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "kit/TouchControl.h"

namespace kit {

namespace {

using engine::Input;
using engine::KeyCode;

constexpr float kTriggerPressed = 0.5f;

// Whether the mouse button's press of this frame went to a widget other than the look pad.
bool PressTakenByUi() {
  auto* events = engine::Runtime::Current().FindSystem<engine::EventSystem>();
  if (events == nullptr || events->lastPressedFrame() != engine::Time::frameCount()) return false;
  // The widget may be gone already (a button whose click closed its panel): it was UI all the same.
  auto* control = dynamic_cast<const TouchControl*>(events->lastPressed());
  return control == nullptr || control->control != TouchControlKind::LookPad;
}

bool HasAxis(const engine::InputSystem& input, std::string_view name) {
  for (const auto& axis : input.axes())
    if (axis.name == name) return true;
  return false;
}

void DefineStick(engine::InputSystem& input, const char* name, engine::ControllerAxis which, float dead) {
  if (HasAxis(input, name)) return;
  engine::AxisDefinition axis;
  axis.name = name;
  axis.source = engine::AxisSource::Controller;
  axis.controllerAxis = which;
  axis.sensitivity = 1;
  axis.dead = dead;
  input.DefineAxis(std::move(axis));
}

}  // namespace

SP_REGISTER_COMPONENT(PlayerInput) {
  type.Field("mouseSensitivity", &PlayerInput::mouseSensitivity);
  type.Field("stickLookSpeed", &PlayerInput::stickLookSpeed);
  type.Field("touchLookSensitivity", &PlayerInput::touchLookSensitivity);
  type.Field("invertLook", &PlayerInput::invertLook);
  type.Field("mouseLookNeedsLockedCursor", &PlayerInput::mouseLookNeedsLockedCursor);
  type.Field("inputEnabled", &PlayerInput::inputEnabled);
  type.SinglePerObject();
}

void PlayerInput::Awake() {
  // The engine's table has no right stick or triggers; the kit adds its own names once.
  engine::InputSystem& input = Input::system();
  DefineStick(input, "Look X", engine::ControllerAxis::RightX, 0.19f);
  DefineStick(input, "Look Y", engine::ControllerAxis::RightY, 0.19f);
  DefineStick(input, "Fire Trigger", engine::ControllerAxis::RightTrigger, 0.05f);
  DefineStick(input, "Aim Trigger", engine::ControllerAxis::LeftTrigger, 0.05f);
}

void PlayerInput::OnDisable() {
  SetTouchMove({0, 0});
  touchFire_ = touchJump_ = touchRun_ = false;
}

void PlayerInput::Clear() {
  fire = fireHold = crouchHold = jumpHold = jump = run = zoom = reload = nextWeapon = previousWeapon = false;
  move = look = glm::vec2(0);
}

void PlayerInput::Sample() {
  long long frame = engine::Time::frameCount();
  if (frame == sampledFrame_) return;
  sampledFrame_ = frame;

  bool firePressed = touchFirePressed_, jumpPressed = touchJumpPressed_;
  bool reloadPressed = touchReload_, nextPressed = touchNext_, previousPressed = touchPrevious_;
  glm::vec2 touchLook = touchLook_;
  touchFirePressed_ = touchJumpPressed_ = touchReload_ = touchNext_ = touchPrevious_ = false;
  touchLook_ = glm::vec2(0);

  if (Input::GetMouseButtonDown(0)) mousePressOnUi_ = PressTakenByUi();
  // Fire1 is the mouse button with the keyboard's and the pad's; while the UI holds the
  // mouse, the others wait for its release too.
  bool fire1Counts = !mousePressOnUi_;
  if (!Input::GetMouseButton(0)) mousePressOnUi_ = false;

  Clear();
  if (!inputEnabled) return;

  fireHold = (fire1Counts && Input::GetButton("Fire1")) || Input::GetAxisRaw("Fire Trigger") > kTriggerPressed ||
             touchFire_;
  fire = firePressed || (fire1Counts && Input::GetButtonDown("Fire1"));
  zoom = Input::GetMouseButton(1) || Input::GetAxisRaw("Aim Trigger") > kTriggerPressed || touchZoom_;
  jumpHold = Input::GetButton("Jump") || touchJump_;
  jump = jumpPressed || Input::GetButtonDown("Jump");
  crouchHold = Input::GetKey(KeyCode::C) || Input::GetKey(KeyCode::JoystickButton1) || touchCrouch_;
  run = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::JoystickButton8) || touchRun_;
  reload = reloadPressed || Input::GetKeyDown(KeyCode::R) || Input::GetKeyDown(KeyCode::JoystickButton2);
  float wheel = Input::mouseScrollDelta().y;
  nextWeapon = nextPressed || Input::GetKeyDown(KeyCode::E) || Input::GetKeyDown(KeyCode::JoystickButton5) || wheel > 0;
  previousWeapon =
      previousPressed || Input::GetKeyDown(KeyCode::Q) || Input::GetKeyDown(KeyCode::JoystickButton4) || wheel < 0;

  move = glm::vec2(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")) + touchMove_;
  if (float length = glm::length(move); length > 1) move /= length;

  glm::vec2 turn = touchLook * touchLookSensitivity;
  turn += glm::vec2(Input::GetAxisRaw("Look X"), Input::GetAxisRaw("Look Y")) * stickLookSpeed * engine::Time::deltaTime();
  if (!mouseLookNeedsLockedCursor || engine::Cursor::lockState() == engine::CursorLockMode::Locked)
    turn += glm::vec2(Input::GetAxisRaw("Mouse X"), Input::GetAxisRaw("Mouse Y")) * mouseSensitivity;
  if (invertLook) turn.y = -turn.y;
  look = turn;
}

void PlayerInput::SetTouchButton(TouchControlKind control, bool down) {
  switch (control) {
    case TouchControlKind::Fire:
      if (down && !touchFire_) touchFirePressed_ = true;
      touchFire_ = down;
      break;
    case TouchControlKind::Jump:
      if (down && !touchJump_) touchJumpPressed_ = true;
      touchJump_ = down;
      break;
    case TouchControlKind::Run: touchRun_ = down; break;
    case TouchControlKind::Crouch:
      if (down) touchCrouch_ = !touchCrouch_;
      break;
    case TouchControlKind::Zoom:
      if (down) touchZoom_ = !touchZoom_;
      break;
    case TouchControlKind::Reload: touchReload_ = touchReload_ || down; break;
    case TouchControlKind::NextWeapon: touchNext_ = touchNext_ || down; break;
    case TouchControlKind::PreviousWeapon: touchPrevious_ = touchPrevious_ || down; break;
    case TouchControlKind::MoveStick:
    case TouchControlKind::LookPad: break;
  }
}

void PlayerInput::SetTouchMove(glm::vec2 deflection) { touchMove_ = deflection; }

void PlayerInput::AddTouchLook(glm::vec2 pixels) { touchLook_ += pixels; }

}  // namespace kit
