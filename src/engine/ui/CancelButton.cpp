/*
 * Registers a marker component, at most one per object.
 */
#include "engine/ui/CancelButton.h"

#include "engine/core/ComponentType.h"

namespace engine {

SP_REGISTER_COMPONENT(CancelButton) {
  type.SinglePerObject();
  type.NoFrameSteps();
}

}  // namespace engine
