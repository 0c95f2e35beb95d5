/*
 * Filters trigger entries by tag before touching the animator, so another collider leaves the door
 * armed, and disables the component only once the animation has been started.
 */
#include "game/hud/Doors.h"

#include "engine/core/Runtime.h"
#include "engine/media/Animator.h"
#include "engine/physics/Collider.h"

namespace game {

SP_REGISTER_COMPONENT(Doors) { type.NoFrameSteps(); }

void Doors::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  engine::Animator* animator = GetComponent<engine::Animator>();
  if (animator == nullptr) throw engine::MissingReference("the door \"" + name() + "\" has no Animator");
  animator->Play("Door_open");
  SetEnabled(false);
}

}  // namespace game
