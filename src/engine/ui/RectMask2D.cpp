/*
 * Registers the mask and gives its object a RectTransform on waking; no clipping happens here.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/ComponentType.h"
#include "engine/ui/RectTransform.h"

namespace engine {

SP_REGISTER_COMPONENT(RectMask2D) {
  type.SinglePerObject();
  type.NoFrameSteps();
}

void RectMask2D::Awake() { RectTransform::Of(gameObject()); }

}  // namespace engine
