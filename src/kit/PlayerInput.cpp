/*
 * Merges mouse, keyboard, gamepad and touch state into one set of flags and axes per frame. Touch
 * calls arrive between samples and are stored as held states, toggles and latched presses;
 * Sample() consumes the latches, then rebuilds its flags from the devices and that stored state.
 * Looking is summed in two parts, one that passes through AimAssist() and one that does not, and
 * both end up in look.
 */
#include "kit/PlayerInput.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/media/Camera.h"
#include "kit/Battlefield.h"
#include "kit/ControlBindings.h"
#include "kit/EnemyAI.h"
#include "kit/PlayerSettings.h"
#include "kit/TouchControl.h"

namespace kit {

namespace {

using engine::Input;

// The pad's triggers are axes, not buttons; beyond this deflection one counts as held.
constexpr float kTriggerPressed = 0.5f;

// Aim assist: within this many degrees of an enemy's chest and this reach, looking slows
// to this share and bends towards the chest by this share of the error a second.
constexpr float kAimAssistDegrees = 6;
constexpr float kAimAssistRange = 60;
constexpr float kAimAssistSlowdown = 0.6f;
constexpr float kAimAssistPull = 3;
// Height above the enemy's own position of the point the assist bends towards.
constexpr float kChestHeight = 1.25f;

// Whether the mouse button's press of this frame went to a widget other than the look pad.
bool PressTakenByUi() {
  auto* events = engine::Runtime::Current().FindSystem<engine::EventSystem>();
  // The last pressed widget stays recorded in later frames, so only a press dated this frame
  // counts.
  if (events == nullptr || events->lastPressedFrame() != engine::Time::frameCount()) return false;
  // The widget may be gone already (a button whose click closed its panel): it was UI all the same.
  auto* control = dynamic_cast<const TouchControl*>(events->lastPressed());
  return control == nullptr || control->control != TouchControlKind::LookPad;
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

void PlayerInput::Awake() { ControlBindings::DefineAxes(Input::system()); }

// Held touch states last until a release is reported, so without this a control held while
// disabling would still read as held afterwards.
void PlayerInput::OnDisable() {
  SetTouchMove({0, 0});
  touchFire_ = touchJump_ = touchRun_ = false;
}

// Resets only the results of a sample; the stored touch state must survive it, since Sample()
// reads that right afterwards.
void PlayerInput::Clear() {
  fire = fireHold = crouchHold = jumpHold = jump = run = zoom = reload = nextWeapon = previousWeapon = autoFireSwitch = false;
  move = look = glm::vec2(0);
}

void PlayerInput::Sample() {
  long long frame = engine::Time::frameCount();
  // A second pass would find the latches already emptied and lose this frame's presses, and would
  // overwrite a fireHold set since the first.
  if (frame == sampledFrame_) return;
  sampledFrame_ = frame;

  // The latches are taken and emptied before the inputEnabled check, so a tap made while input is
  // off is dropped instead of acting when it comes back.
  bool firePressed = touchFirePressed_, jumpPressed = touchJumpPressed_;
  bool reloadPressed = touchReload_, nextPressed = touchNext_, previousPressed = touchPrevious_;
  glm::vec2 touchLook = touchLook_;
  touchFirePressed_ = touchJumpPressed_ = touchReload_ = touchNext_ = touchPrevious_ = false;
  touchLook_ = glm::vec2(0);

  if (Input::GetMouseButtonDown(0)) mousePressOnUi_ = PressTakenByUi();
  // Fire1 is the mouse button with the keyboard's and the pad's; while the UI holds the
  // mouse, the others wait for its release too.
  bool fire1Counts = !mousePressOnUi_;
  // Cleared only after fire1Counts is taken, so the frame of the release is still withheld from
  // Fire1.
  if (!Input::GetMouseButton(0)) mousePressOnUi_ = false;

  Clear();
  if (!inputEnabled) return;

  // The trigger and touchFire_ skip the UI check: the on-screen fire button is itself a widget
  // that takes the mouse press, and it must still fire.
  fireHold = (fire1Counts && Input::GetButton("Fire1")) || Input::GetAxisRaw("Fire Trigger") > kTriggerPressed ||
             touchFire_;
  fire = firePressed || (fire1Counts && Input::GetButtonDown("Fire1"));
  zoom = Input::GetMouseButton(1) || Input::GetButton("Aim") || Input::GetAxisRaw("Aim Trigger") > kTriggerPressed ||
         touchZoom_;
  jumpHold = Input::GetButton("Jump") || touchJump_;
  jump = jumpPressed || Input::GetButtonDown("Jump");
  crouchHold = Input::GetButton("Crouch") || touchCrouch_;
  run = Input::GetButton("Run") || touchRun_;
  reload = reloadPressed || Input::GetButtonDown("Reload");
  float wheel = Input::mouseScrollDelta().y;
  nextWeapon = nextPressed || Input::GetButtonDown("Next Weapon") || wheel > 0;
  previousWeapon = previousPressed || Input::GetButtonDown("Previous Weapon") || wheel < 0;
  autoFireSwitch = Input::GetButtonDown("Auto Fire");

  move = glm::vec2(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")) + touchMove_;
  // Keeps diagonals from being faster: (1, 1) has length 1.41 and becomes about (0.71, 0.71),
  // while a half-tilted stick keeps its smaller value.
  if (float length = glm::length(move); length > 1) move /= length;

  const PlayerSettings& settings = PlayerSettings::Get();
  glm::vec2 touchTurn = touchLook * touchLookSensitivity;
  // The stick gives a rate, so it is multiplied by the frame time: full deflection at 150 degrees
  // a second over 0.02 s turns 3 degrees. Finger and mouse motion are already distances and must
  // not be.
  glm::vec2 stickTurn =
      glm::vec2(Input::GetAxisRaw("Look X"), Input::GetAxisRaw("Look Y")) * stickLookSpeed * engine::Time::deltaTime();
  glm::vec2 turn{0}, assisted{0};
  (settings.aimAssistTouch ? assisted : turn) += touchTurn;
  (settings.aimAssistGamepad ? assisted : turn) += stickTurn;
  if (!mouseLookNeedsLockedCursor || engine::Cursor::lockState() == engine::CursorLockMode::Locked)
    turn += glm::vec2(Input::GetAxisRaw("Mouse X"), Input::GetAxisRaw("Mouse Y")) * mouseSensitivity;
  float scale = settings.lookSensitivity * (zoom ? settings.aimSensitivity : 1.0f);
  // The two inversions cancel out when both are set.
  bool inverted = invertLook != settings.invertY;
  turn *= scale;
  assisted *= scale;
  if (inverted) {
    turn.y = -turn.y;
    assisted.y = -assisted.y;
  }
  // Assist comes after scaling and inversion, so its pull is in final view degrees and is never
  // flipped or scaled by the settings.
  look = turn + AimAssist(assisted);
}

glm::vec2 PlayerInput::AimAssist(glm::vec2 turn) {
  if (turn == glm::vec2(0)) return turn;  // it helps the player's own aim; it never aims alone
  if (!view_) view_ = GetComponentInChildren<engine::Camera>();
  const engine::Camera* camera = view_.get();
  if (camera == nullptr) return turn;
  glm::vec3 eye = camera->transform().position();
  glm::vec3 forward = camera->transform().forward();
  // The enemy's chest nearest the aiming mark, within the assist's cone and reach.
  glm::vec3 target{0};
  // Starting at the cone's edge makes one comparison both reject enemies outside it and find the
  // nearest; if it is unchanged after the loop, nobody qualified.
  float best = kAimAssistDegrees;
  for (const EnemyAI* enemy : Battlefield::Of().enemies()) {
    if (enemy->state() == EnemyState::Dead) continue;
    glm::vec3 chest = enemy->transform().position() + glm::vec3(0, kChestHeight, 0);
    glm::vec3 toward = chest - eye;
    float distance = glm::length(toward);
    // The lower limit also keeps the division by distance away from zero.
    if (distance < 0.5f || distance > kAimAssistRange) continue;
    // Rounding can push the dot product slightly past 1, where acos would return NaN.
    float off = glm::degrees(std::acos(std::clamp(glm::dot(forward, toward / distance), -1.0f, 1.0f)));
    if (off < best) {
      best = off;
      target = toward / distance;
    }
  }
  if (best >= kAimAssistDegrees) return turn;
  // Yaw grows turning right (+X from +Z), pitch grows looking up.
  auto yaw = [](glm::vec3 v) { return glm::degrees(std::atan2(v.x, v.z)); };
  auto pitch = [](glm::vec3 v) { return glm::degrees(std::atan2(v.y, glm::length(glm::vec2(v.x, v.z)))); };
  // Takes the short way round: from 179 to -179 degrees the plain difference is -358, which
  // becomes 2.
  float yawError = std::remainder(yaw(target) - yaw(forward), 360.0f);
  float pitchError = pitch(target) - pitch(forward);
  // At 0.02 s this is 0.06, so an error of 5 degrees closes by 0.3. The cap stops a frame longer
  // than a third of a second from overshooting.
  float pull = std::min(1.0f, kAimAssistPull * engine::Time::deltaTime());
  return turn * kAimAssistSlowdown + glm::vec2(yawError, pitchError) * pull;
}

void PlayerInput::SetTouchButton(TouchControlKind control, bool down) {
  switch (control) {
    case TouchControlKind::Fire:
      // Only the change from up to down latches a press, so repeated down calls while held do not
      // fire again.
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
    // A release arriving before the next sample must not erase the tap, so down is only ever added
    // here.
    case TouchControlKind::Reload: touchReload_ = touchReload_ || down; break;
    case TouchControlKind::NextWeapon: touchNext_ = touchNext_ || down; break;
    case TouchControlKind::PreviousWeapon: touchPrevious_ = touchPrevious_ || down; break;
    case TouchControlKind::MoveStick:
    case TouchControlKind::LookPad: break;
  }
}

void PlayerInput::SetTouchMove(glm::vec2 deflection) { touchMove_ = deflection; }

// Several drags can arrive between two samples, so they add up until Sample() takes the total.
void PlayerInput::AddTouchLook(glm::vec2 pixels) { touchLook_ += pixels; }

}  // namespace kit
