/*
 * Registers the mark's state and colours as fields; the component does no work of its own each
 * frame.
 */
#include "kit/Reticle.h"

#include "engine/core/Runtime.h"

namespace kit {

SP_REGISTER_COMPONENT(Reticle) {
  type.Field("focused", &Reticle::focused);
  type.Field("visible", &Reticle::visible);
  type.Field("normalColor", &Reticle::normalColor);
  type.Field("focusedColor", &Reticle::focusedColor);
  type.SinglePerObject();
  type.NoFrameSteps();
}

}  // namespace kit
