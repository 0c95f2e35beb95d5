/*
 * Registers the decal's texture, color and size as fields, and lists the decal in the runtime's
 * MediaRegistry while it is enabled; it does no work per frame.
 */
#include "engine/media/Decal.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Runtime.h"
#include "engine/media/MediaRegistry.h"

namespace engine {

SP_REGISTER_COMPONENT(Decal) {
  type.Field("texture", &Decal::texture);
  type.Field("color", &Decal::color);
  type.Field("size", &Decal::size);
  type.SinglePerObject();
  type.NoFrameSteps();
}

void Decal::OnEnable() { gameObject().runtime().GetSystem<MediaRegistry>().Add(*this); }
void Decal::OnDisable() { gameObject().runtime().GetSystem<MediaRegistry>().Remove(*this); }

}  // namespace engine
