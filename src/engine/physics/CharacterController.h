// A walking character's capsule, moved only by Move: it stops at walls and slides along
// them, climbs ledges up to stepOffset, stays on slopes up to slopeLimit, and knows when
// it stands on the ground. The capsule stays upright whatever the object's rotation. It
// is solid to everything else in the world (triggers see it, rays hit it, other
// characters stop at it) but pushes nothing. One per object.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {

/// Which parts of the capsule touched something during the last Move.
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool Any(CollisionFlags flags) { return flags != CollisionFlags::None; }

class CharacterController final : public Collider {
 public:
  // --- Moving ------------------------------------------------------------------------------
  /// Moves the object by motion (world units), colliding and sliding; returns what it
  /// touched. Does nothing while the controller is disabled or its object inactive.
  CollisionFlags Move(const glm::vec3& motion);
  /// Touched the ground during the last Move.
  bool isGrounded() const { return Any(collisionFlags_ & CollisionFlags::Below); }
  CollisionFlags collisionFlags() const { return collisionFlags_; }
  /// The distance the last Move covered, per second of that frame.
  glm::vec3 velocity() const { return velocity_; }

  // --- Crouching -----------------------------------------------------------------------------
  /// True when the capsule could have this height, with its bottom where it is now,
  /// without reaching into anything above it. Shrinking always fits.
  bool CanStandUp(float standingHeight) const;
  /// Changes the height, keeping the bottom of the capsule where it is (center moves with
  /// it). Refuses, returning false, to grow into a low ceiling.
  bool Resize(float newHeight);

  ColliderShape ScaledShape(const glm::vec3& lossyScale) const override;

  // --- Fields -----------------------------------------------------------------------------
  /// End to end, caps included, local units; never less than twice the radius.
  float height = 2;
  float radius = 0.5f;
  /// The tallest ledge the character walks up; only while grounded.
  float stepOffset = 0.3f;
  /// Degrees: steeper ground stops the character like a wall and does not count as ground.
  float slopeLimit = 45;
  /// How far other colliders may sink into the capsule; the sweeps use a capsule this
  /// much thinner, so the character never starts a move already touching a wall.
  /// Clamped to between 0.001 and half the radius.
  float skinWidth = 0.08f;

 private:
  CollisionFlags collisionFlags_ = CollisionFlags::None;
  glm::vec3 velocity_{0};
  // The flat face of a static box the character last landed on. While the box stays put
  // and a walk across it meets nothing, the character needs no sweep to find the ground.
  struct GroundFace {
    Ref<Collider> collider;
    glm::vec3 middle{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 halfExtents{0};
    glm::vec3 normal{0};
    int axis = 0;
  };
  void RememberGround(const Collider* collider, const glm::vec3& normal);
  /// Lowers middle onto the remembered face if it still lies right under the capsule.
  bool RestOnRememberedGround(glm::vec3& middle, float capDrop, float sweepRadius, float gap) const;

  // The last thing a step onto was refused, and from where: saves sweeps while pressing on.
  Ref<Collider> refusedStepAt_;
  glm::vec3 refusedStepFrom_{0};
  GroundFace ground_;
};

}  // namespace engine
