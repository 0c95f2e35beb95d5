/*
 * Swaps a vehicle for a short-lived wreck when Explode is called; the vehicle is switched off
 * rather than destroyed, and its transform still places the wreck.
 */
#include "game/objectives/ExplodingVehicles.h"

#include "engine/core/Runtime.h"

namespace game {

SP_REGISTER_COMPONENT(ExplodingVehicles) {
  type.Field("ExplodedObject", &ExplodingVehicles::ExplodedObject);
  type.Method("Explode", &ExplodingVehicles::Explode);
  type.NoFrameSteps();
}

void ExplodingVehicles::Explode() {
  gameObject().SetActive(false);
  engine::GameObject& wreck =
      engine::Instantiate(ExplodedObject, transform().position(), transform().rotation());
  engine::Destroy(&wreck, kWreckLifetime);
}

}  // namespace game
