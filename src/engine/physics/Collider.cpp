#include "engine/physics/Collider.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

SP_REGISTER_COMPONENT(Collider) {
  type.Field("isTrigger", &Collider::isTrigger);
  type.Field("queryOnly", &Collider::queryOnly);
  type.Field("center", &Collider::center);
  type.NoFrameSteps();
}

Collider::~Collider() {
  // OnDisable normally took it out already; this covers a collider freed some other way,
  // too late to tell anyone it left.
  if (proxy_ != nullptr && world_ != nullptr) world_->RemoveCollider(*this, /*deliverExits=*/false);
}

void Collider::OnEnable() { gameObject().runtime().GetSystem<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
  if (world_ != nullptr) world_->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return world_ != nullptr ? world_->AttachedRigidbody(*this) : nullptr; }

}  // namespace engine
