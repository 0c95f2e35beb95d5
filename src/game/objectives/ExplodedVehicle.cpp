/*
 * Kicks a new wreck once, in Start, and needs a Rigidbody on the same object to take the impulse.
 */
#include "game/objectives/ExplodedVehicle.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"

namespace game {

SP_REGISTER_COMPONENT(ExplodedVehicle) {}

void ExplodedVehicle::Start() {
  rb = GetComponent<engine::Rigidbody>();
  rb->AddExplosionForce(kKickStrength, transform().position(), kKickRadius, kKickLift, engine::ForceMode::Impulse);
}

}  // namespace game
