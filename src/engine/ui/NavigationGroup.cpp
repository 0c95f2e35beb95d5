/*
 * Registers a memberless marker component, at most one per object.
 */
#include "engine/ui/NavigationGroup.h"

#include "engine/core/ComponentType.h"

namespace engine {

SP_REGISTER_COMPONENT(NavigationGroup) {
  type.SinglePerObject();
  type.NoFrameSteps();
}

}  // namespace engine
