// A material texture's pixels as read from its PNG file, apart from the GPU so that the
// reading can be tried without a window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace render {

/// Pixels decoded from a file, RGBA8 rows from the top.
struct TextureImage {
  /// Four times the side of the game's largest texture. A larger picture is refused from
  /// its header, before the decoder allocates what the header asks for (a gigabyte, for a
  /// hostile file of a few hundred bytes).
  static constexpr int kMaxSide = 4096;

  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  /// Decodes PNG bytes; nullopt with the reason in error (plain words, naming no file) for
  /// a file that is not one, is damaged or cut short, or is too large.
  static std::optional<TextureImage> Decode(std::string_view bytes, std::string& error);
  /// The next smaller mipmap level: each texel the mean of the two by two beneath it, in
  /// linear light for a colour image (sRGB), alpha and data averaged as they are.
  TextureImage HalfSize(bool srgb) const;
  /// Every smaller level down to one texel.
  std::vector<TextureImage> Mipmaps(bool srgb) const;
};

}  // namespace render
