/*
 * Connects the component's fields and motion calls to the Bullet body that PhysicsWorld looks up
 * for it. Velocity getters read that body when there is one and the cached vectors otherwise;
 * setters fill the cache first and then the body. Forces are not applied here: they add up in four
 * queues, one per mode, which PhysicsWorld can reach as a friend.
 */
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

SP_REGISTER_COMPONENT(Rigidbody) {
  type.Field("mass", &Rigidbody::mass);
  type.Field("drag", &Rigidbody::drag);
  type.Field("angularDrag", &Rigidbody::angularDrag);
  type.Field("useGravity", &Rigidbody::useGravity);
  type.Field("isKinematic", &Rigidbody::isKinematic);
  type.Field("freezeRotation", &Rigidbody::freezeRotation);
  type.SinglePerObject().NoFrameSteps();
}

Rigidbody::~Rigidbody() {
  // Covers a body still registered when it is destroyed, so the world does not keep a dead
  // component.
  if (proxy_ != nullptr && world_ != nullptr) world_->RemoveRigidbody(*this);
}

void Rigidbody::OnEnable() { gameObject().runtime().GetSystem<PhysicsWorld>().AddRigidbody(*this); }

void Rigidbody::OnDisable() {
  if (world_ != nullptr) world_->RemoveRigidbody(*this);
}

glm::vec3 Rigidbody::velocity() const {
  btRigidBody* body = world_ != nullptr ? world_->BulletBody(*this) : nullptr;
  return body != nullptr ? ToGlm(body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  // Cached before the early return, so a value set with no body, or while kinematic, is still
  // recorded.
  velocity_ = velocity;
  btRigidBody* body = world_ != nullptr ? world_->BulletBody(*this) : nullptr;
  if (body == nullptr || isKinematic) return;
  // Bullet does not move a sleeping body, so without this the new velocity would have no visible
  // effect.
  body->activate(true);
  body->setLinearVelocity(ToBullet(velocity));
}

glm::vec3 Rigidbody::angularVelocity() const {
  btRigidBody* body = world_ != nullptr ? world_->BulletBody(*this) : nullptr;
  return body != nullptr ? ToGlm(body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
  // Freezing is applied to the cache too, and line by line the body gets the cached value, not the
  // argument.
  angularVelocity_ = freezeRotation ? glm::vec3(0) : velocity;
  btRigidBody* body = world_ != nullptr ? world_->BulletBody(*this) : nullptr;
  if (body == nullptr || isKinematic) return;
  body->activate(true);
  body->setAngularVelocity(ToBullet(angularVelocity_));
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  return world_ != nullptr ? world_->CentreOfMass(*this) : transform().position();
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    // Calls add up within a mode: two forces of (0, 10, 0) leave (0, 20, 0) queued.
    case ForceMode::Force: queuedForce_ += force; break;
    case ForceMode::Acceleration: queuedAcceleration_ += force; break;
    case ForceMode::Impulse: queuedImpulse_ += force; break;
    case ForceMode::VelocityChange: queuedVelocityChange_ += force; break;
  }
}

void Rigidbody::AddExplosionForce(float explosionForce, const glm::vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
  glm::vec3 body = worldCenterOfMass();
  float distance = glm::length(body - centre);
  float strength = explosionForce;
  if (radius > 0) {
    // Without this return the factor below would turn negative past the radius and pull the body
    // inwards. Inside it, a force of 100 with radius 10 at distance 4 gives 100 * (1 - 0.4) = 60.
    if (distance >= radius) return;
    strength *= 1 - distance / radius;
  }
  // With the body 4 along x from the centre and a modifier of 3, away is (4, 3, 0) and its
  // direction (0.8, 0.6, 0), so a strength of 60 pushes with (48, 36, 0).
  glm::vec3 away = body - (centre - glm::vec3(0, upwardsModifier, 0));
  float length = glm::length(away);
  // A body exactly at the centre goes straight up rather than nowhere.
  glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0, 1, 0);
  AddForce(direction * strength, mode);
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* body = world_ != nullptr ? world_->BulletBody(*this) : nullptr;
  // A component with no body, or a kinematic one, reports awake.
  return body != nullptr && !isKinematic && !body->isActive();
}

void Rigidbody::WakeUp() {
  if (btRigidBody* body = world_ != nullptr ? world_->BulletBody(*this) : nullptr) body->activate(true);
}

}  // namespace engine
