/*
 * Takes damage for an enemy and carries out its death once. Damage and Die both end in Kill, where
 * dead_ bars a second run; only Damage goes on to the hook. Kill silences the EnemyAI first, then
 * moves the body parts to corpseLayer, and last either loosens a Rigidbody or starts a routine
 * that lays the body down over the following frames.
 */
#include "kit/Enemy.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "kit/BodyPart.h"
#include "kit/EnemyAI.h"
#include "kit/Hooks.h"
#include "kit/SlowMotion.h"

namespace kit {

SP_REGISTER_COMPONENT(Enemy) {
  type.Field("hitPoints", &Enemy::hitPoints);
  type.Field("slowMotionChance", &Enemy::slowMotionChance);
  type.Field("slowMotionScale", &Enemy::slowMotionScale);
  type.Field("slowMotionSeconds", &Enemy::slowMotionSeconds);
  type.Field("ragdollOnDeath", &Enemy::ragdollOnDeath);
  type.Field("ragdollMass", &Enemy::ragdollMass);
  type.Field("deathState", &Enemy::deathState);
  type.Field("deathSound", &Enemy::deathSound);
  type.Field("corpseLayer", &Enemy::corpseLayer);
  type.Method("Die", &Enemy::Die);
  type.SinglePerObject();
  // No per-frame method is overridden; what takes several frames runs as a routine.
  type.NoFrameSteps();
}

void Enemy::Awake() { ai_ = GetComponent<EnemyAI>(); }

void Enemy::Damage(float damage, const glm::vec3& direction, const glm::vec3& attackerPosition,
                   engine::GameObject*, bool byPlayer, bool, engine::Rigidbody* body, float force) {
  if (hitPoints <= 0) return;
  hitPoints -= damage;
  // The hit points are lowered before this call because Hurt reads them to decide on a retreat.
  if (ai_ != nullptr) ai_->Hurt(attackerPosition, byPlayer);
  if (hitPoints > 0) return;
  Kill(direction, body, force);
  // Comes after Kill, so a receiver of the hook finds dead() true.
  Hooks::EnemyDeath(*this);
}

void Enemy::Die() {
  if (dead_) return;
  // At zero, later calls of Damage return at once, so a body killed this way never reaches the
  // hook.
  if (hitPoints > 0) hitPoints = 0;
  Kill(glm::vec3(0), nullptr, 0);
}

void Enemy::MaybeSlowMotion() {
  if (slowMotionChance > 0 && engine::Random::value() < slowMotionChance)
    SlowMotion::Of().Start(slowMotionScale, slowMotionSeconds);
}

void Enemy::Kill(const glm::vec3& direction, engine::Rigidbody* body, float force) {
  if (dead_) return;
  dead_ = true;
  MaybeSlowMotion();
  // Has to precede the death pose: it takes off the flinch lean and the crouch, which the routines
  // below would otherwise record as the starting pose.
  if (ai_ != nullptr) ai_->Kill();
  if (deathSound) {
    if (auto* voice = GetComponent<engine::AudioSource>()) voice->PlayOneShot(deathSound);
    else engine::AudioSource::PlayClipAtPoint(deathSound, transform().position());
  }
  for (BodyPart* part : gameObject().GetComponentsInChildren<BodyPart>(true)) part->gameObject().SetLayer(corpseLayer);

  if (!ragdollOnDeath) {
    TakeDeathPose();
    return;
  }
  engine::Rigidbody* ragdoll = GetComponent<engine::Rigidbody>();
  if (ragdoll == nullptr) ragdoll = gameObject().AddComponent<engine::Rigidbody>();
  ragdoll->isKinematic = false;
  ragdoll->mass = ragdollMass;
  // Die passes no force and no direction, so its ragdoll just drops; the length check also keeps
  // normalize from a zero vector.
  if (force > 0 && glm::length(direction) > 0) {
    // A kinematic body ignores forces, so the push then goes to the root's ragdoll.
    engine::Rigidbody* pushed = body != nullptr && !body->isKinematic ? body : ragdoll;
    pushed->AddForce(glm::normalize(direction) * force, engine::ForceMode::Impulse);
  }
}

void Enemy::TakeDeathPose() {
  if (auto* animator = GetComponent<engine::Animator>()) {
    animator->Play(deathState);
    StartRoutine(LayDownParts());
    return;
  }
  StartRoutine(Topple());
}

engine::Routine Enemy::LayDownParts() {
  // The clip lays the model down; the parts' colliders fall with it about the feet, or the
  // corpse would stand on as an invisible wall that takes the shots meant for the living.
  struct Part {
    engine::Transform* transform;
    glm::vec3 position;
    glm::quat rotation;
  };
  std::vector<Part> parts;
  for (BodyPart* part : gameObject().GetComponentsInChildren<BodyPart>(true)) {
    engine::Transform& t = part->transform();
    parts.push_back({&t, t.localPosition(), t.localRotation()});
  }
  const glm::quat fallen = engine::Transform::Euler({-90, 0, 0});
  for (float elapsed = 0;; elapsed += engine::Time::deltaTime()) {
    float t = std::min(elapsed / 0.5f, 1.0f);
    glm::quat turn = glm::slerp(glm::quat(1, 0, 0, 0), fallen, t * t);
    for (Part& part : parts) {
      // Turns the recorded pose, not the current one, so the frames do not add up. After 0.25 s t
      // is 0.5, squared 0.25, which gives 22.5 of the 90 degrees.
      part.transform->SetLocalPosition(turn * part.position);
      part.transform->SetLocalRotation(turn * part.rotation);
    }
    // Tested after the write, so the full turn is applied before the routine ends.
    if (t >= 1) break;
    co_await engine::NextFrame{};
  }
}

engine::Routine Enemy::Topple() {
  // Falls backwards about the feet over half a second.
  engine::Transform& body = transform();
  glm::quat upright = body.rotation();
  // Multiplied on the right, the turn is about the body's own side axis, whichever way it faces.
  glm::quat fallen = upright * engine::Transform::Euler({-90, 0, 0});
  for (float elapsed = 0; elapsed < 0.5f; elapsed += engine::Time::deltaTime()) {
    float t = elapsed / 0.5f;
    body.SetRotation(glm::slerp(upright, fallen, t * t));
    co_await engine::NextFrame{};
  }
  // The loop stops short of t = 1, so the last step is set here.
  body.SetRotation(fallen);
}

}  // namespace kit
