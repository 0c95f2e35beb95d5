// How a particle system's particles are drawn: as camera-facing quads with this material.
#pragma once

#include "engine/core/Component.h"
#include "engine/media/Material.h"

namespace engine {

class ParticleSystemRenderer final : public Component {
 public:
  Material material;
};

}  // namespace engine
