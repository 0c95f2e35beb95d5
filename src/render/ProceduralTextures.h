// The few textures the renderer paints itself, small and the same every run: the
// particles' sprites and the noise the sky's clouds and the moon are made of.
#pragma once

#include <glm/vec4.hpp>

#include "engine/media/ParticleSystemRenderer.h"
#include "render/TextureLibrary.h"

namespace render {

class ProceduralTextures {
 public:
  /// The built-in particle sprites in a 2x2 atlas, in ParticleSprite order: a soft round
  /// spot, a puff of smoke, a spark's streak and a tongue of flame, white with the shape
  /// in alpha (the smoke shaded a little).
  static TextureImage ParticleAtlas(int tileSize = 64);
  /// Where a sprite lies in the atlas: uv of its corner (xy) and its size (zw).
  static glm::vec4 AtlasTile(engine::ParticleSprite sprite);
  /// Tileable noise of several octaves, a different pattern in each channel.
  static TextureImage Noise(int size = 128);
};

}  // namespace render
