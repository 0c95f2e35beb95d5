/*
 * Drives an object's local pose from an animator's progress through one state. Awake records the
 * rest pose that Update offsets, so the pose is rebuilt from it and never accumulates.
 */
#include "engine/media/StatePose.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/media/Animator.h"

namespace engine {

SP_REGISTER_COMPONENT(StatePose) {
  type.Field("animator", &StatePose::animator);
  type.Field("state", &StatePose::state);
  type.Field("moveBy", &StatePose::moveBy);
  type.Field("turnBy", &StatePose::turnBy);
}

void StatePose::Awake() {
  restPosition_ = transform().localPosition();
  restRotation_ = transform().localRotation();
}

void StatePose::Update() {
  const Animator* playing = animator.get();
  if (playing == nullptr) return;
  // Progress past the end holds the full pose (1.4 becomes 1); any other state gives 0, which
  // returns to rest in one update.
  float wanted = playing->IsInState(state) ? Mathf::Clamp01(playing->normalizedTime()) : 0.0f;
  if (wanted == applied_) return;
  applied_ = wanted;
  // Eased at both ends, as a heavy leaf starts and stops.
  float eased = Mathf::SmoothStep(0, 1, applied_);
  transform().SetLocalPosition(restPosition_ + moveBy * eased);
  transform().SetLocalRotation(glm::slerp(restRotation_, restRotation_ * Transform::Euler(turnBy), eased));
}

}  // namespace engine
