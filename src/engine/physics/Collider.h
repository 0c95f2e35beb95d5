// The base of every collider: a shape on an object that follows the object's transform
// (scale included). An enabled collider on an active object is in the physics world;
// otherwise it is not. Without a Rigidbody on its object or a parent it is static (moved
// only by moving its transform); with one it is part of that body, unless it is a trigger.
// Which body a collider belongs to is settled when it or the body is enabled, so one
// re-parented under a Rigidbody joins it at its next enable. Colliders are data: they
// never get frame steps.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;

class Collider : public Component {
 public:
  ~Collider() override;

  /// The shape at this world scale; negative scale factors count as positive.
  virtual ColliderShape ScaledShape(const glm::vec3& lossyScale) const = 0;
  /// The Rigidbody this collider belongs to (on its object or the nearest parent), or
  /// null while it is static or out of the world.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

  // --- Fields ------------------------------------------------------------------------------
  /// A trigger reports what overlaps it and stops nothing. May change at any time; the
  /// world picks the change up at its next step.
  bool isTrigger = false;
  /// Found by rays, sweeps and overlap queries, and in contact with nothing else: it
  /// stops no rigidbody, sets off no trigger and costs no search for pairs when it moves.
  /// For shapes that only take shots, such as an enemy's body parts. A trigger, or a
  /// collider that is part of a rigidbody, ignores it. May change at any time, like isTrigger.
  bool queryOnly = false;
  /// Offset of the shape from the object's origin, in the object's local units.
  glm::vec3 center{0};

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  ColliderProxy* proxy_ = nullptr;  // set while the collider is in the world
};

}  // namespace engine
