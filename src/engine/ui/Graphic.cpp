/*
 * Registers the fields that graphics share with their subclasses, and makes sure on waking that
 * the object has a RectTransform, adding one when missing.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

SP_REGISTER_COMPONENT(Graphic) {
  type.Field("color", &Graphic::color);
  type.Field("raycastTarget", &Graphic::raycastTarget);
  type.NoFrameSteps();
}

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

void Graphic::Awake() { RectTransform::Of(gameObject()); }

}  // namespace engine
