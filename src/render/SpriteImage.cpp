#include "render/SpriteImage.h"

#include <stb_image.h>

#include <cctype>
#include <cstdint>
#include <climits>

#include "engine/core/FileRead.h"

namespace render {

namespace {

/// stb's reason, which may quote bytes of the file (a chunk's name), kept to plain text.
std::string DecoderReason() {
  const char* reason = stbi_failure_reason();
  std::string text = reason != nullptr ? reason : "";
  bool words = false;
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    words = words || std::isalpha(static_cast<unsigned char>(c));
  }
  return words ? text : "the decoder gives no reason";
}

/// Whether every chunk of a PNG file lies within it. The decoder allocates room for a
/// chunk's data as its length claims before reading it: a file of a hundred bytes would
/// otherwise have it allocate gigabytes.
bool ChunksFit(std::string_view bytes) {
  size_t at = 8;
  while (at < bytes.size()) {
    // A chunk is its length, type, data and check sum; part of one is a chunk past the end.
    if (bytes.size() - at < 12) return false;
    std::uint32_t length = 0;
    for (size_t i = 0; i < 4; ++i) length = length << 8 | static_cast<unsigned char>(bytes[at + i]);
    if (length > bytes.size() - at - 12) return false;
    if (bytes.substr(at + 4, 4) == "IEND") return true;
    at += 12 + length;
  }
  return true;  // cut short between chunks: the decoder says so
}

}  // namespace

std::string DecodePicture(std::string_view bytes, std::string_view kind, int maxSide, SpriteImage& out) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return "too large to be a picture";
  // Pictures are PNG files; the decoder's other formats (its JPEG reader writes past a
  // table on a hostile file) are kept away from what a file may hold.
  if (!bytes.starts_with("\x89PNG\r\n\x1a\n")) return "not a PNG file";
  if (!ChunksFit(bytes)) return "the picture is damaged (a chunk runs past the end of the file)";
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  // The size first, from the header alone: the decoder allocates what the header asks.
  if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) return "not a picture that can be read (" + DecoderReason() + ")";
  if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
    return "the picture is " + std::to_string(width) + " x " + std::to_string(height) + " pixels; " + std::string(kind) + " is at most " +
           std::to_string(maxSide) + " on a side";
  }
  stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
  if (pixels == nullptr) return "the picture is damaged (" + DecoderReason() + ")";
  out.width = width;
  out.height = height;
  out.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(pixels);
  return "";
}

SpriteImage SpriteImage::Decode(std::string_view bytes, const std::string& fileName) {
  SpriteImage image;
  std::string fault = DecodePicture(bytes, "a sprite", kMaxSide, image);
  if (!fault.empty()) throw ImageError(fileName + ": " + fault);
  return image;
}

SpriteImage SpriteImage::Load(const std::string& path) {
  engine::FileRead file = engine::ReadFileAtMost(path, kMaxBytes);
  if (!file.ok()) throw ImageError(path + " " + file.error);
  return Decode(file.text, path);
}

}  // namespace render
