/*
 * Registers the drawing options of a particle system's renderer under their field names; the
 * component only holds data, so it takes no part in the frame steps.
 */
#include "engine/media/ParticleSystemRenderer.h"

#include "engine/core/ComponentType.h"

namespace engine {

SP_REGISTER_COMPONENT(ParticleSystemRenderer) {
  type.Field("material", &ParticleSystemRenderer::material);
  type.Field("sprite", &ParticleSystemRenderer::sprite);
  type.Field("blendMode", &ParticleSystemRenderer::blendMode);
  type.Field("renderMode", &ParticleSystemRenderer::renderMode);
  type.Field("lengthScale", &ParticleSystemRenderer::lengthScale);
  type.Field("softness", &ParticleSystemRenderer::softness);
  type.SinglePerObject();
  type.NoFrameSteps();
}

}  // namespace engine
