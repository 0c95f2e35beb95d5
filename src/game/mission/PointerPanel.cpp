/*
 * Registers the panel's button and its Dismiss call by name, and opts out of per-frame steps.
 */
#include "game/mission/PointerPanel.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

SP_REGISTER_COMPONENT(PointerPanel) {
  type.Field("MainButton", &PointerPanel::MainButton);
  type.Method("Dismiss", &PointerPanel::Dismiss);
  type.NoFrameSteps();
}

}  // namespace game
