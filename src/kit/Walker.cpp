/*
 * Turns each frame's player input into motion of the character capsule and the head above it.
 * Update reads the input and turns the view, then either advances a climb or changes the capsule's
 * height and moves it, so the player can still look around in mid-climb. grounded_ and
 * verticalSpeed_ carry over between frames: the result of one move decides whether the next frame
 * walks or falls.
 */
#include "kit/Walker.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "kit/PlayerInput.h"

namespace kit {

namespace {
// A small downward speed keeps the capsule pressed to the ground on slopes and steps down.
constexpr float kStickToGround = 2;
}  // namespace

SP_REGISTER_COMPONENT(Walker) {
  type.Field("head", &Walker::head);
  type.Field("walkSpeed", &Walker::walkSpeed);
  type.Field("runSpeed", &Walker::runSpeed);
  type.Field("crouchSpeed", &Walker::crouchSpeed);
  type.Field("jumpSpeed", &Walker::jumpSpeed);
  type.Field("gravity", &Walker::gravity);
  type.Field("airControl", &Walker::airControl);
  type.Field("standingHeight", &Walker::standingHeight);
  type.Field("crouchingHeight", &Walker::crouchingHeight);
  type.Field("crouchChangeSpeed", &Walker::crouchChangeSpeed);
  type.Field("eyeBelowTop", &Walker::eyeBelowTop);
  type.Field("minimumPitch", &Walker::minimumPitch);
  type.Field("maximumPitch", &Walker::maximumPitch);
  type.Field("crouch", &Walker::crouch);
  type.Field("hideWeapon", &Walker::hideWeapon);
  type.SinglePerObject();
}

void Walker::Awake() {
  controller_ = GetComponent<engine::CharacterController>();
  input_ = GetComponent<PlayerInput>();
  if (controller_ == nullptr) engine::Log::Error("Walker on \"" + name() + "\": expected a CharacterController on the same object");
  if (input_ == nullptr) engine::Log::Error("Walker on \"" + name() + "\": expected a PlayerInput on the same object");
  if (controller_ != nullptr) {
    // The object's origin is at the feet: the capsule stands on it.
    controller_->height = standingHeight;
    controller_->center = {0, standingHeight * 0.5f, 0};
    height_ = standingHeight;
  }
  PlaceHead();
}

// Only records the path; StepClimb moves the body from Update. A duration of zero or less becomes
// 0.01 s because StepClimb divides by it. Both speeds are dropped so that no earlier motion
// resumes at the top.
void Walker::Climb(const glm::vec3& top, float seconds) {
  climbing_ = true;
  climbFrom_ = transform().position();
  climbTo_ = top;
  climbSeconds_ = seconds > 0 ? seconds : 0.01f;
  climbElapsed_ = 0;
  verticalSpeed_ = 0;
  horizontal_ = glm::vec3(0);
}

void Walker::Update() {
  if (controller_ == nullptr || input_ == nullptr) return;
  PlayerInput& input = *input_;
  input.Sample();
  float dt = engine::Time::deltaTime();
  if (dt <= 0) return;  // paused: neither looking nor moving
  Look(input);

  if (input.crouchHold != lastCrouchHold_) {
    lastCrouchHold_ = input.crouchHold;
    crouch = input.crouchHold;
  }
  if (climbing_) {
    StepClimb(dt);
    return;
  }
  ChangeHeight(dt);

  // Counts as crouched until within 5 cm of full height: with 1.8 m standing, a player held at 1.7
  // m by a ceiling can neither run nor jump, even with crouch off.
  bool crouched = crouch || height_ < standingHeight - 0.05f;
  bool wantsRun = input.run && input.move.y > 0.1f && !crouched;
  float speed = crouched ? crouchSpeed : (wantsRun ? runSpeed : walkSpeed);
  glm::vec3 forward = transform().forward();
  forward.y = 0;
  if (glm::length(forward) > 1e-4f) forward = glm::normalize(forward);
  glm::vec3 right(forward.z, 0, -forward.x);
  glm::vec3 wanted = (right * input.move.x + forward * input.move.y) * speed;

  if (grounded_) {
    horizontal_ = wanted;
    // An upward speed is left alone, so a jump survives if the capsule still reports ground just
    // after take-off. The jump line comes second so that it overrides this push.
    if (verticalSpeed_ <= 0) verticalSpeed_ = -kStickToGround;
    if (input.jump && !crouched) verticalSpeed_ = jumpSpeed;
  } else {
    // Closes part of the gap to the wanted velocity: airControl 2 in a 0.02 s frame gives 4
    // percent. The clamp keeps a long frame from overshooting.
    horizontal_ += (wanted - horizontal_) * engine::Mathf::Clamp01(airControl * dt);
    verticalSpeed_ -= gravity * dt;
  }
  running_ = wantsRun && grounded_ && glm::length(horizontal_) > walkSpeed;

  glm::vec3 before = transform().position();
  engine::CollisionFlags flags = controller_->Move((horizontal_ + glm::vec3(0, verticalSpeed_, 0)) * dt);
  // Measured from where the capsule ended up, so a fully blocked move gives zero whatever speed
  // was asked for.
  velocity_ = (transform().position() - before) / dt;
  grounded_ = controller_->isGrounded();
  if (engine::Any(flags & engine::CollisionFlags::Above) && verticalSpeed_ > 0) verticalSpeed_ = 0;
}

void Walker::Look(const PlayerInput& input) {
  if (input.look.x != 0) transform().Rotate(glm::vec3(0, 1, 0), input.look.x, engine::Space::World);
  pitch_ = engine::Mathf::Clamp(pitch_ - input.look.y, minimumPitch, maximumPitch);
  PlaceHead();
}

void Walker::ChangeHeight(float dt) {
  float target = crouch ? crouchingHeight : standingHeight;
  if (height_ == target) return;
  float next = engine::Mathf::MoveTowards(height_, target, crouchChangeSpeed * dt);
  // Growing into a low ceiling is refused: the player stays down until there is room.
  if (controller_->Resize(next)) height_ = next;
  PlaceHead();
}

void Walker::StepClimb(float dt) {
  climbElapsed_ += dt;
  float t = engine::Mathf::SmoothStep(0, 1, climbElapsed_ / climbSeconds_);
  // Up first, then over the edge, the way hands pull a body onto a ledge.
  float rise = engine::Mathf::Clamp01(t * 2);
  // At t = 0.25 the body is halfway up and not yet moving across; at 0.5 it is at full height; at
  // 0.75 it is halfway across.
  float over = engine::Mathf::Clamp01(t * 2 - 1);
  glm::vec3 position(engine::Mathf::Lerp(climbFrom_.x, climbTo_.x, over),
                     engine::Mathf::Lerp(climbFrom_.y, climbTo_.y, rise),
                     engine::Mathf::Lerp(climbFrom_.z, climbTo_.z, over));
  transform().SetPosition(position);
  velocity_ = glm::vec3(0);
  if (climbElapsed_ >= climbSeconds_) {
    climbing_ = false;
    // The next frame starts airborne with no vertical speed, and its Move decides whether the feet
    // have ground.
    grounded_ = false;
    verticalSpeed_ = 0;
  }
}

void Walker::PlaceHead() {
  engine::Transform* neck = head.get();
  if (neck == nullptr) return;
  float bottom = controller_ != nullptr ? controller_->center.y - controller_->height * 0.5f : 0;
  // Feet at 0, a height of 1.8 and eyeBelowTop 0.15 put the eyes at 1.65. height_ is still 0 when
  // Awake found no controller, hence the fallback.
  float eye = bottom + (height_ > 0 ? height_ : standingHeight) - eyeBelowTop;
  neck->SetLocalPosition({0, eye, 0});
  neck->SetLocalEulerAngles({pitch_, 0, 0});
}

}  // namespace kit
