// A simulated body: gravity, forces and collisions move the object (or, when kinematic,
// the object's transform moves the body and it pushes dynamic bodies aside). Its shape is
// made of the solid colliders on its object and on children that have no Rigidbody of
// their own. One per object.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

struct BodyProxy;
class PhysicsWorld;

/// How AddForce reads its vector: a force (newtons) or acceleration spread over the next
/// step, or an impulse (newton seconds) or velocity change applied at once. Acceleration
/// and velocity change ignore the mass.
enum class ForceMode { Force = 0, Acceleration = 1, Impulse = 2, VelocityChange = 3 };

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  // --- Motion ----------------------------------------------------------------------------------
  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  /// Radians per second about each world axis.
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& velocity);
  /// The world point the body turns about.
  glm::vec3 worldCenterOfMass() const;

  // --- Forces ------------------------------------------------------------------------------
  /// Queued for the next fixed step, like every force; wakes the body. Ignored while kinematic.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  /// A push away from centre with linear falloff: full strength at the centre, nothing at
  /// radius and beyond (a radius of 0 or less pushes with full strength at any distance).
  /// The direction is taken from a centre lowered by upwardsModifier, which lifts the body
  /// as well as pushing it; the distance is measured from the true centre to the body's
  /// centre of mass.
  void AddExplosionForce(float explosionForce, const glm::vec3& centre, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  // --- Sleep ----------------------------------------------------------------------------------
  /// A body at rest for a while stops being simulated until something wakes it.
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

  // --- Fields (changes take effect at the next fixed step) ------------------------------------
  /// Kilograms; values below 1e-4 count as 1e-4.
  float mass = 1;
  /// Linear drag: velocity shrinks by 1 / (1 + drag * dt) each step.
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  /// Moved by its transform only; forces are ignored.
  bool isKinematic = false;
  /// Collisions and forces never turn the body.
  bool freezeRotation = false;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  BodyProxy* proxy_ = nullptr;
  // Queued until the next fixed step, per mode, so a change of mass in between counts.
  glm::vec3 queuedForce_{0};
  glm::vec3 queuedAcceleration_{0};
  glm::vec3 queuedImpulse_{0};
  glm::vec3 queuedVelocityChange_{0};
  // Kept while the body is out of the world.
  glm::vec3 velocity_{0};
  glm::vec3 angularVelocity_{0};
};

}  // namespace engine
