/*
 * Registers the map display's two fields with the component system; it holds no logic.
 */
#include "minimap/MapDisplay.h"

#include "engine/core/Runtime.h"

namespace minimap {

SP_REGISTER_COMPONENT(MapDisplay) {
  type.Field("viewer", &MapDisplay::viewer);
  type.Field("worldRadius", &MapDisplay::worldRadius);
  type.SinglePerObject();
  type.NoFrameSteps();
}

}  // namespace minimap
