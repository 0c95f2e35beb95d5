// Writes a frame as a PNG file.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace render {

class Screenshot {
 public:
  /// RGBA rows from the top; throws RenderError naming the file when it cannot be written.
  /// Alpha is written opaque: the window has no transparency, whatever the framebuffer holds.
  static void WritePng(const std::string& path, std::vector<std::uint8_t> rgba, glm::ivec2 size);
};

}  // namespace render
