/*
 * Checks that the buffer covers the frame, makes each pixel opaque and has stb_image_write encode
 * the rows, turning a failure into a RenderError.
 */
#include "render/Screenshot.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

#include "render/RenderError.h"

namespace render {

void Screenshot::WritePng(const std::string& path, std::vector<std::uint8_t> rgba, glm::ivec2 size) {
  if (size.x <= 0 || size.y <= 0 || rgba.size() < static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4)
    throw RenderError("cannot write " + path + ": the frame is empty");
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  // Cleared first, so a code left by an earlier call cannot end up in the message.
  errno = 0;
  if (stbi_write_png(path.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4) == 0)
    throw RenderError("cannot write " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()));
}

}  // namespace render
