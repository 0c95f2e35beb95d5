/*
 * Registers the light's fields, with lightType stored as "type", allows one light per object, and
 * keeps it in its runtime's MediaRegistry from OnEnable until OnDisable.
 */
#include "engine/media/Light.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Runtime.h"
#include "engine/media/MediaRegistry.h"

namespace engine {

SP_REGISTER_COMPONENT(Light) {
  type.Field("type", &Light::lightType);
  type.Field("color", &Light::color);
  type.Field("intensity", &Light::intensity);
  type.Field("range", &Light::range);
  type.Field("spotAngle", &Light::spotAngle);
  type.SinglePerObject();
  type.NoFrameSteps();
}

void Light::OnEnable() { gameObject().runtime().GetSystem<MediaRegistry>().Add(*this); }
void Light::OnDisable() { gameObject().runtime().GetSystem<MediaRegistry>().Remove(*this); }

}  // namespace engine
