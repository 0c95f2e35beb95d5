/*
 * Registers a marker component that has no fields and no frame steps.
 */
#include "game/hud/CaptureFlag.h"

#include "engine/core/Runtime.h"

namespace game {

SP_REGISTER_COMPONENT(CaptureFlag) { type.NoFrameSteps(); }

}  // namespace game
