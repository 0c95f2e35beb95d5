// How a particle system's particles are drawn: camera-facing sprites tinted by this
// material's colour, blended over the scene (smoke, dust) or adding light (fire,
// sparks), upright or stretched along their flight (sparks, debris), and fading where
// they meet a surface instead of cutting into it (on the qualities that afford it).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/media/Material.h"

namespace engine {

enum class ParticleBlend { Alpha, Additive };
SP_ENUM_NAMES(ParticleBlend, {ParticleBlend::Alpha, "Alpha"}, {ParticleBlend::Additive, "Additive"})

enum class ParticleRenderMode { Billboard, Stretched };
SP_ENUM_NAMES(ParticleRenderMode, {ParticleRenderMode::Billboard, "Billboard"}, {ParticleRenderMode::Stretched, "Stretched"})

/// The sprites the renderer draws itself; any other name is textures/<name>.png.
enum class ParticleSprite { Soft, Smoke, Spark, Flame };

class ParticleSystemRenderer final : public Component {
 public:
  Material material;
  /// "Soft" (a round spot, the default), "Smoke", "Spark", "Flame", or a texture's name.
  std::string sprite = "Soft";
  ParticleBlend blendMode = ParticleBlend::Alpha;
  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
  /// Stretched: the sprite's length is its size plus its speed times this many seconds.
  float lengthScale = 0.05f;
  /// Metres over which a sprite fades out as it nears a surface behind it.
  float softness = 0.5f;
};

}  // namespace engine
