/*
 * Forwards a trigger entry to the referenced box collider as a plain enable, keeping no state of
 * its own between entries.
 */
#include "game/hud/EdgeClimbTriggerActivate.h"

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"

namespace game {

SP_REGISTER_COMPONENT(EdgeClimbTriggerActivate) {
  type.Field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
  type.NoFrameSteps();
}

void EdgeClimbTriggerActivate::OnTriggerEnter(engine::Collider&) { triggerToActivate->SetEnabled(true); }

}  // namespace game
