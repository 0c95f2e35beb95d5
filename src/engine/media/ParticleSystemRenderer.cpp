#include "engine/media/ParticleSystemRenderer.h"

#include "engine/core/ComponentType.h"

namespace engine {

SP_REGISTER_COMPONENT(ParticleSystemRenderer) {
  type.Field("material", &ParticleSystemRenderer::material);
  type.SinglePerObject();
  type.NoFrameSteps();
}

}  // namespace engine
