// A sprite's pixels from a PNG file, bounded: the file at most kMaxBytes and the picture
// at most kMaxSide pixels on a side, so a hostile or broken file can neither fill the
// memory nor crash the decoder's caller. Faults name the file and what is wrong in plain
// words.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace render {

class ImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SpriteImage {
  static constexpr std::size_t kMaxBytes = 32 << 20;
  static constexpr int kMaxSide = 4096;

  int width = 0;
  int height = 0;
  /// Four bytes a pixel, red, green, blue, alpha, rows from the top.
  std::vector<unsigned char> rgba;

  /// Decodes file bytes; fileName only names the source in messages. Throws ImageError.
  static SpriteImage Decode(std::string_view bytes, const std::string& fileName);
  /// Reads and decodes the file at path. Throws ImageError naming the file.
  static SpriteImage Load(const std::string& path);
};

/// What every reader of picture files shares (sprites, material textures): PNG only, the
/// size read from the header before the decoder allocates anything, at most maxSide on a
/// side ("a texture is at most 4096 on a side", kind naming the use). Returns the fault in
/// plain words naming no file, or "" with the picture in out.
std::string DecodePicture(std::string_view bytes, std::string_view kind, int maxSide, SpriteImage& out);

}  // namespace render
