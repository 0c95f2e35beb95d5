/*
 * While a player stays in the trigger, OnTriggerStay tests whether a climb may start and then
 * hands the movement to Walker::Climb. climbed_ links the two trigger events: the stay event sets
 * it, so one visit gives one climb, and the exit event clears it and disables the collider. An
 * exit without a climb leaves the volume on.
 */
#include "kit/EdgeClimb.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "kit/PlayerInput.h"
#include "kit/Walker.h"

namespace kit {

SP_REGISTER_COMPONENT(EdgeClimb) {
  type.Field("climbTo", &EdgeClimb::climbTo);
  type.Field("climbSeconds", &EdgeClimb::climbSeconds);
  type.Field("facingAngle", &EdgeClimb::facingAngle);
  type.Field("volume", &EdgeClimb::volume);
}

void EdgeClimb::Awake() {
  if (!volume) volume = GetComponent<engine::BoxCollider>();
}

void EdgeClimb::OnTriggerStay(engine::Collider& other) {
  if (climbed_ || !other.CompareTag("Player")) return;
  Walker* walker = other.gameObject().GetComponentInParent<Walker>();
  PlayerInput* input = other.gameObject().GetComponentInParent<PlayerInput>();
  engine::Transform* top = climbTo.get();
  if (walker == nullptr || input == nullptr || top == nullptr || walker->climbing() || !input->jumpHold) return;
  glm::vec3 facing = walker->transform().forward();
  glm::vec3 toLedge = top->position() - walker->transform().position();
  facing.y = toLedge.y = 0;
  if (glm::length(facing) < 1e-4f || glm::length(toLedge) < 1e-4f) return;
  float cosine = glm::dot(glm::normalize(facing), glm::normalize(toLedge));
  // With facingAngle 60 the cosine must reach 0.5; a walker turned 70 degrees off gives 0.34 and
  // is refused.
  if (cosine < std::cos(facingAngle * engine::Mathf::Deg2Rad)) return;
  walker->Climb(top->position(), climbSeconds);
  climbed_ = true;
}

void EdgeClimb::OnTriggerExit(engine::Collider& other) {
  if (!climbed_ || !other.CompareTag("Player")) return;
  climbed_ = false;
  if (engine::BoxCollider* box = volume.get()) box->SetEnabled(false);
}

}  // namespace kit
