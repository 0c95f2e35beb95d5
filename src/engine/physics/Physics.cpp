/*
 * Passes each static physics call on to the physics world of the runtime that is current at that
 * moment, so the same call can reach a different world once the current runtime changes. No state
 * is kept here: gravity and the sync setting live in that world. A hit finds its object, transform
 * and body through its collider pointer at the time of asking, so the collider must still exist
 * then.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
PhysicsWorld& World() { return PhysicsWorld::Of(Runtime::Current()); }
}  // namespace

// A default RaycastHit has no collider and gives null here, as do the two accessors below.
GameObject* RaycastHit::gameObject() const { return collider != nullptr ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider != nullptr ? &collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider != nullptr ? collider->attachedRigidbody() : nullptr; }

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      std::uint32_t layerMask, RaycastHit* hit, QueryTriggerInteraction triggers) {
  return World().Raycast(origin, direction, maxDistance, layerMask, triggers, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  return World().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& centre, float radius, std::uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> found;
  World().OverlapSphere(centre, radius, layerMask, triggers, found);
  return found;
}

void Physics::OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& found,
                            std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  // The world's own overload takes the list last, after the mask and the trigger choice.
  World().OverlapSphere(centre, radius, layerMask, triggers, found);
}

glm::vec3 Physics::gravity() { return World().gravity(); }
void Physics::SetGravity(const glm::vec3& gravity) { World().SetGravity(gravity); }
void Physics::SyncTransforms() { World().SyncTransforms(); }
bool Physics::autoSyncTransforms() { return World().autoSyncTransforms(); }
void Physics::SetAutoSyncTransforms(bool on) { World().SetAutoSyncTransforms(on); }

}  // namespace engine
