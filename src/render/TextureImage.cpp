/*
 * Turns PNG bytes into RGBA8 pixels and builds the smaller levels on the processor, with no GL
 * call. Decoding yields an image only when the decoder reports no error. Each level is averaged
 * from the one just above it, so the chain is made in order, largest first.
 */
#include "render/TextureImage.h"

#include <algorithm>
#include <cmath>

#include "render/SpriteImage.h"

namespace render {

std::optional<TextureImage> TextureImage::Decode(std::string_view bytes, std::string& error) {
  SpriteImage picture;
  error = DecodePicture(bytes, "a texture", kMaxSide, picture);
  if (!error.empty()) return std::nullopt;
  TextureImage image;
  image.width = picture.width;
  image.height = picture.height;
  image.rgba = std::move(picture.rgba);
  return image;
}

// The tables are filled once, by the first call; other threads arriving meanwhile wait for that.
// An odd side drops its last row or column: width 5 gives 2, and column 4 is not read.
TextureImage TextureImage::HalfSize(bool srgb) const {
  // sRGB to linear light in 16 bits, and back through a table of 4096 steps (finer than
  // the 8-bit steps near black).
  static const auto tables = [] {
    struct Tables {
      std::uint16_t toLinear[256];
      std::uint8_t toSrgb[4096];
    } t{};
    for (int i = 0; i < 256; ++i) {
      float c = static_cast<float>(i) / 255;
      float linear = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
      t.toLinear[i] = static_cast<std::uint16_t>(std::lround(linear * 65535));
    }
    for (int i = 0; i < 4096; ++i) {
      // Each entry stands for the middle of its step, hence the half.
      float linear = (static_cast<float>(i) + 0.5f) / 4096;
      float c = linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f;
      t.toSrgb[i] = static_cast<std::uint8_t>(std::clamp(std::lround(c * 255), 0L, 255L));
    }
    return t;
  }();
  TextureImage half;
  half.width = std::max(width / 2, 1);
  half.height = std::max(height / 2, 1);
  half.rgba.resize(static_cast<size_t>(half.width) * static_cast<size_t>(half.height) * 4);
  // Clamping matters when a side is 1: the second sample would lie outside, so the edge texel
  // counts twice.
  auto texel = [this](int x, int y, int c) {
    return rgba[(static_cast<size_t>(std::min(y, height - 1)) * static_cast<size_t>(width) + static_cast<size_t>(std::min(x, width - 1))) * 4 +
                static_cast<size_t>(c)];
  };
  for (int y = 0; y < half.height; ++y)
    for (int x = 0; x < half.width; ++x)
      for (int c = 0; c < 4; ++c) {
        const std::uint8_t four[4] = {texel(2 * x, 2 * y, c), texel(2 * x + 1, 2 * y, c), texel(2 * x, 2 * y + 1, c), texel(2 * x + 1, 2 * y + 1, c)};
        std::uint8_t mean = 0;
        if (srgb && c < 3) {
          unsigned sum = 0;
          for (std::uint8_t v : four) sum += tables.toLinear[v];
          // The mean, 0 to 65535, divided by 16 gives an index of 0 to 4095. Two black and two
          // white texels give 2047, which reads back near 187, where a plain mean gives 128.
          mean = tables.toSrgb[sum / 4 / 16];
        } else {
          // Adding 2 rounds to nearest: 0, 0, 1, 1 gives 1.
          mean = static_cast<std::uint8_t>((four[0] + four[1] + four[2] + four[3] + 2) / 4);
        }
        half.rgba[(static_cast<size_t>(y) * static_cast<size_t>(half.width) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)] = mean;
      }
  return half;
}

std::vector<TextureImage> TextureImage::Mipmaps(bool srgb) const {
  std::vector<TextureImage> levels;
  // The push may move the vector's storage, so above is taken afresh from back() after each one.
  for (const TextureImage* above = this; above->width > 1 || above->height > 1; above = &levels.back()) levels.push_back(above->HalfSize(srgb));
  return levels;
}

}  // namespace render
