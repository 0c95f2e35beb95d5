// Where the 3D view is drawn when it is not drawn straight into the window: at a lower
// resolution (then scaled up), or with its depth readable (soft particles fade against
// it). A colour and a depth texture, a framebuffer with both and one with the colour
// alone (for passes that read the depth).
#pragma once

#include <glm/vec2.hpp>

#include "render/Gl.h"

namespace render {

class FrameTarget {
 public:
  FrameTarget() = default;
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  /// Makes the textures this size, if they are not already.
  void Resize(glm::ivec2 size);
  glm::ivec2 size() const { return size_; }
  GLuint framebuffer() const { return framebuffer_; }
  GLuint colorOnlyFramebuffer() const { return colorOnly_; }
  GLuint depthTexture() const { return depth_; }
  /// Copies the colour into the window's framebuffer, filling windowSize.
  void BlitToWindow(glm::ivec2 windowSize) const;

 private:
  void Release();

  glm::ivec2 size_{0};
  GLuint color_ = 0;
  GLuint depth_ = 0;
  GLuint framebuffer_ = 0;
  GLuint colorOnly_ = 0;
};

}  // namespace render
