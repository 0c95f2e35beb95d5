/*
 * Compares the entering object's name, not its tag, and answers a match with a log line alone; the
 * gates stay untouched.
 */
#include "game/hud/PlayerManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"

namespace game {

SP_REGISTER_COMPONENT(PlayerManager) {
  type.Field("LeftGate", &PlayerManager::LeftGate);
  type.Field("RightGate", &PlayerManager::RightGate);
  type.NoFrameSteps();
}

void PlayerManager::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().name() == "Target1") engine::Log::Info("here i am");
}

}  // namespace game
