// The player's controls, read once per frame from the keyboard and mouse, a gamepad and
// the on-screen touch controls into plain flags and axes. The walker, the weapons and
// the game read these flags, never the devices.
//
// Keyboard and mouse: W A S D or arrows move, the mouse looks (while the cursor is
// locked), left button or left Ctrl fires, right button aims, Space jumps, C crouches,
// left Shift runs, R reloads, Q and E or the wheel switch weapons, B switches auto fire;
// the keys and the pad's buttons are the player's to rebind (ControlBindings).
// Gamepad: left stick moves, right stick looks, right trigger fires, left trigger aims,
// Y jumps, B crouches, X reloads, the bumpers switch weapons, the left stick's click runs,
// Back switches auto fire.
// Looking follows the player's sensitivity and inverted look (PlayerSettings); a finger or
// a stick that looks near an enemy's body is slowed and bent gently towards it (aim
// assist, each on by default, never for the mouse).
// A mouse press that a UI widget took (a button, a toggle, a slider, an on-screen control;
// a finger drives the mouse button too) is the UI's and does not fire; the look pad is the
// view itself, so a press there still does.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace kit {

/// What an on-screen control stands for.
enum class TouchControlKind { Fire, Jump, Crouch, Run, Zoom, Reload, NextWeapon, PreviousWeapon, MoveStick, LookPad };
SP_ENUM_NAMES(TouchControlKind, {TouchControlKind::Fire, "Fire"}, {TouchControlKind::Jump, "Jump"},
              {TouchControlKind::Crouch, "Crouch"}, {TouchControlKind::Run, "Run"}, {TouchControlKind::Zoom, "Zoom"},
              {TouchControlKind::Reload, "Reload"}, {TouchControlKind::NextWeapon, "NextWeapon"},
              {TouchControlKind::PreviousWeapon, "PreviousWeapon"}, {TouchControlKind::MoveStick, "MoveStick"},
              {TouchControlKind::LookPad, "LookPad"})

class PlayerInput final : public engine::Component {
 public:
  // --- Reading -------------------------------------------------------------------------------
  /// Reads this frame's controls; later calls in the same frame change nothing, so
  /// whoever needs the flags first may call it.
  void Sample();

  // --- On-screen controls (TouchControl calls these) --------------------------------------
  /// A button went down or up. Crouch and zoom toggle on each press; the rest hold.
  void SetTouchButton(TouchControlKind control, bool down);
  /// The move stick's deflection, each axis in -1..1.
  void SetTouchMove(glm::vec2 deflection);
  /// Look-pad motion in screen pixels since the last call.
  void AddTouchLook(glm::vec2 pixels);

  void Awake() override;
  void Update() override { Sample(); }
  void OnDisable() override;

  // --- Fields: tuning ------------------------------------------------------------------------
  /// Degrees of turn per unit of the "Mouse X" and "Mouse Y" axes (a tenth of a pixel).
  float mouseSensitivity = 2;
  /// Degrees per second at full deflection of the right stick.
  float stickLookSpeed = 150;
  /// Degrees of turn per pixel dragged on the look pad.
  float touchLookSensitivity = 0.15f;
  bool invertLook = false;
  /// On desktop the mouse looks only while the cursor is locked to the window, so a free
  /// cursor can use the menus.
  bool mouseLookNeedsLockedCursor = true;

  // --- Fields: state of this frame -----------------------------------------------------------
  /// Cleared by the player's death: every control then reads as released.
  bool inputEnabled = true;
  /// The fire control went down this frame.
  bool fire = false;
  /// The fire control is held. Rewritten here every frame; auto fire may set it after.
  bool fireHold = false;
  bool crouchHold = false;
  /// The jump control is held.
  bool jumpHold = false;
  /// The jump control went down this frame.
  bool jump = false;
  bool run = false;
  /// Aiming down the sights is asked for.
  bool zoom = false;
  /// The reload control went down this frame.
  bool reload = false;
  bool nextWeapon = false;
  bool previousWeapon = false;
  /// The auto-fire control went down this frame (the game keeps the switch).
  bool autoFireSwitch = false;
  /// x strafes right, y walks forward; length at most 1.
  glm::vec2 move{0};
  /// Degrees to turn this frame: x to the right, y up.
  glm::vec2 look{0};

 private:
  void Clear();
  /// Finger and stick look near an enemy: slowed and bent towards its body.
  glm::vec2 AimAssist(glm::vec2 turn);

  engine::Ref<engine::Camera> view_;
  long long sampledFrame_ = -1;
  /// The mouse button's current press went to a widget; it fires nothing until let go.
  bool mousePressOnUi_ = false;
  // On-screen controls: held buttons, toggles, and presses waiting for the next sample.
  bool touchFire_ = false, touchFirePressed_ = false;
  bool touchJump_ = false, touchJumpPressed_ = false;
  bool touchRun_ = false;
  bool touchCrouch_ = false, touchZoom_ = false;
  bool touchReload_ = false, touchNext_ = false, touchPrevious_ = false;
  glm::vec2 touchMove_{0};
  glm::vec2 touchLook_{0};
};

}  // namespace kit
