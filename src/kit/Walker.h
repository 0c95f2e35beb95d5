// The player's feet and neck on the engine's character capsule: walking, running,
// crouching, jumping and climbing, and looking with the mouse, a stick or a finger
// (the body turns left and right, the head pitches within limits).
//
// The crouch and hide-weapon flags are the walker's state that other components may
// write too: a capture zone sets both every physics step while the player stands in it.
// A change of the crouch control sets the crouch flag; a flag set by someone else stays
// until the control changes or its writer clears it.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CharacterController;
}

namespace kit {

class PlayerInput;

class Walker final : public engine::Component {
 public:
  // --- State --------------------------------------------------------------------------------
  bool grounded() const { return grounded_; }
  /// Moving at run speed this frame.
  bool running() const { return running_; }
  bool climbing() const { return climbing_; }
  /// Degrees; positive looks down.
  float pitch() const { return pitch_; }
  /// The capsule's height now (it changes gradually when crouching).
  float height() const { return height_; }
  /// Metres per second of the last move.
  glm::vec3 velocity() const { return velocity_; }

  // --- Operations ---------------------------------------------------------------------------
  /// Lifts the player over a ledge to top (world position of the feet) in seconds of game time.
  void Climb(const glm::vec3& top, float seconds);

  void Awake() override;
  void Update() override;

  // --- Fields: tuning -------------------------------------------------------------------------
  /// The head the camera hangs on: pitched by looking, raised and lowered with the capsule.
  engine::Ref<engine::Transform> head;
  float walkSpeed = 4;
  float runSpeed = 7;
  float crouchSpeed = 2;
  /// Upward speed at take-off, metres per second (about 0.8 m high with the gravity below).
  float jumpSpeed = 5.5f;
  float gravity = 20;
  /// Share of the wanted velocity reached per second while airborne.
  float airControl = 2;
  float standingHeight = 1.8f;
  float crouchingHeight = 1.1f;
  /// Metres per second at which the capsule grows or shrinks.
  float crouchChangeSpeed = 4;
  /// The eyes sit this far below the top of the capsule.
  float eyeBelowTop = 0.15f;
  float minimumPitch = -80;
  float maximumPitch = 80;

  // --- Fields: shared flags ---------------------------------------------------------------------
  bool crouch = false;
  /// The weapon is lowered: it neither fires nor aims.
  bool hideWeapon = false;

 private:
  void Look(const PlayerInput& input);
  void ChangeHeight(float dt);
  void StepClimb(float dt);
  void PlaceHead();

  engine::CharacterController* controller_ = nullptr;
  PlayerInput* input_ = nullptr;
  bool lastCrouchHold_ = false;
  bool grounded_ = false;
  bool running_ = false;
  float pitch_ = 0;
  float height_ = 0;
  float verticalSpeed_ = 0;
  glm::vec3 horizontal_{0};
  glm::vec3 velocity_{0};
  // A climb in progress.
  bool climbing_ = false;
  glm::vec3 climbFrom_{0};
  glm::vec3 climbTo_{0};
  float climbSeconds_ = 0;
  float climbElapsed_ = 0;
};

}  // namespace kit
