/*
 * Computes RGBA images by arithmetic alone: a repeating noise tile and a two by two atlas of
 * particle sprites. Hash gives lattice values, ValueNoise blends them and Fractal sums several
 * octaves; Noise stores the result directly, while the smoke and flame shapes use it to roughen
 * their alpha. There is no stored state and no random generator, so the same size gives the same
 * picture on each run.
 */
#include "render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace render {

namespace {

// Value noise that wraps every period cells: a lattice of hashed values, smoothly blended.
float Hash(int x, int y, int seed) {
  // Unsigned arithmetic is needed here: the products overflow, which wraps for unsigned values but
  // is undefined for int.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float ValueNoise(float x, float y, int period, int seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // C++ keeps the sign in a remainder, hence the second step: with a period of 4, -1 becomes 3.
  auto wrap = [period](int v) { return ((v % period) + period) % period; };
  // The blend is flat at both ends of a cell (0.25 becomes about 0.156), so no crease shows where
  // cells meet.
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = Hash(wrap(x0), wrap(y0), seed), b = Hash(wrap(x0 + 1), wrap(y0), seed);
  float c = Hash(wrap(x0), wrap(y0 + 1), seed), d = Hash(wrap(x0 + 1), wrap(y0 + 1), seed);
  return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

// Octaves of value noise over a tile of size pixels, 0 to 1.
float Fractal(float u, float v, int octaves, int seed) {
  float sum = 0, amplitude = 0.5f, total = 0;
  // The period doubles together with the frequency, so each octave has a whole number of cells
  // across u from 0 to 1 and the sum still tiles.
  int period = 4;
  for (int o = 0; o < octaves; ++o) {
    sum += ValueNoise(u * static_cast<float>(period), v * static_cast<float>(period), period, seed + o) * amplitude;
    total += amplitude;
    amplitude *= 0.5f;
    period *= 2;
  }
  // Five octaves have amplitudes adding up to 0.96875; dividing by that restores the full range.
  // At least one octave is required, or this is 0 / 0.
  return sum / total;
}

std::uint8_t Byte(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

}  // namespace

TextureImage ProceduralTextures::Noise(int size) {
  TextureImage image;
  image.width = image.height = size;
  image.rgba.resize(static_cast<size_t>(size * size * 4));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // u and v stop one texel short of 1, where the pattern starts over, so repeated tiles show
      // no doubled row or column.
      float u = static_cast<float>(x) / static_cast<float>(size), v = static_cast<float>(y) / static_cast<float>(size);
      std::uint8_t* p = &image.rgba[static_cast<size_t>((y * size + x) * 4)];
      // Fractal uses five consecutive seeds, so steps of 31 keep the channels from sharing a
      // lattice: 17 to 21, then 48 to 52.
      for (int channel = 0; channel < 4; ++channel) p[channel] = Byte(Fractal(u, v, 5, 17 + channel * 31));
    }
  return image;
}

glm::vec4 ProceduralTextures::AtlasTile(engine::ParticleSprite sprite) {
  int index = static_cast<int>(sprite);
  // Index 3 gives column 1 and row 1, so the offset is (0.5, 0.5); the last two values are the
  // tile's size.
  int column = index % 2, row = index / 2;  // a 2x2 atlas
  return {static_cast<float>(column) * 0.5f, static_cast<float>(row) * 0.5f, 0.5f, 0.5f};
}

TextureImage ProceduralTextures::ParticleAtlas(int tileSize) {
  TextureImage image;
  image.width = image.height = tileSize * 2;
  image.rgba.assign(static_cast<size_t>(image.width * image.height * 4), 0);
  auto paint = [&](engine::ParticleSprite sprite, auto shape) {
    glm::vec4 tile = AtlasTile(sprite);
    int x0 = static_cast<int>(tile.x * static_cast<float>(image.width)), y0 = static_cast<int>(tile.y * static_cast<float>(image.height));
    for (int y = 0; y < tileSize; ++y)
      for (int x = 0; x < tileSize; ++x) {
        // -1 to 1 across the tile, y upwards.
        float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(tileSize) * 2 - 1;
        // Sampled at texel centres, with the first row in memory at the top: for a tile of 4, row
        // 0 has v = 0.75.
        float v = 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(tileSize) * 2;
        glm::vec4 texel = shape(u, v);
        std::uint8_t* p = &image.rgba[static_cast<size_t>(((y0 + y) * image.width + x0 + x) * 4)];
        for (int c = 0; c < 4; ++c) p[c] = Byte(texel[c]);
      }
  };
  using engine::ParticleSprite;
  paint(ParticleSprite::Soft, [](float u, float v) {
    // Solid out to a radius of 0.6, then eased to zero at 1; the corners beyond are clamped to
    // clear.
    float edge = std::max(1 - std::hypot(u, v), 0.0f);
    return glm::vec4(1, 1, 1, std::min(edge / 0.4f, 1.0f) * std::min(edge / 0.4f, 1.0f) * (3 - 2 * std::min(edge / 0.4f, 1.0f)));
  });
  paint(ParticleSprite::Smoke, [](float u, float v) {
    // A billow: a soft disc broken up by noise, lighter on top.
    float r = std::hypot(u, v);
    float noise = Fractal(u * 0.25f + 0.5f, v * 0.25f + 0.5f, 4, 5);
    // Noise moves the alpha by up to 0.55 either way, which makes the outline ragged. At a noise
    // of 0.5 the disc ends at a radius of 0.875.
    float alpha = std::clamp((1 - r) * 1.6f - 0.2f + (noise - 0.5f) * 1.1f, 0.0f, 1.0f);
    float shade = 0.78f + 0.22f * (v * 0.5f + 0.5f);
    return glm::vec4(shade, shade, shade, alpha * alpha * (3 - 2 * alpha) * 0.85f);
  });
  paint(ParticleSprite::Spark, [](float u, float v) {
    // A streak along v, hot at its core.
    float across = std::max(1 - std::abs(u) * 3.5f, 0.0f), along = std::max(1 - std::abs(v), 0.0f);
    // Squaring narrows the core, which ends at a u of about 0.29, while the root keeps the length
    // bright: 0.25 along still gives 0.5.
    float alpha = across * across * std::sqrt(along);
    return glm::vec4(1, 1, 1, alpha);
  });
  paint(ParticleSprite::Flame, [](float u, float v) {
    // A tongue: wide and bright at the root, thin and fading at its tip.
    float width = 0.75f * (1 - (v + 1) * 0.5f * 0.8f);
    float across = std::max(1 - std::abs(u) / std::max(width, 0.05f), 0.0f);
    // The first factor fades towards the tip; the second rises from 0 at the bottom edge to 1 at v
    // = -2/3, so the root has no hard line.
    float along = std::clamp(1 - (v + 1) * 0.5f, 0.0f, 1.0f) * std::clamp((v + 1) * 3, 0.0f, 1.0f);
    float noise = Fractal(u * 0.3f + 0.2f, v * 0.3f + 0.7f, 3, 9);
    float alpha = std::clamp(across * along * (0.7f + noise * 0.6f), 0.0f, 1.0f);
    return glm::vec4(1, 1, 1, alpha);
  });
  return image;
}

}  // namespace render
