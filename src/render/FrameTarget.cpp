/*
 * Owns an off-screen colour and depth texture and two framebuffers that share the colour. Resize
 * builds all four objects together and Release drops them together, so the sizes of the
 * attachments always agree. BlitToWindow then stretches the colour over the window.
 */
#include "render/FrameTarget.h"

#include "render/RenderError.h"

namespace render {

FrameTarget::~FrameTarget() { Release(); }

void FrameTarget::Release() {
  // OpenGL ignores the name 0, so this also works before the first Resize.
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteFramebuffers(1, &colorOnly_);
  glDeleteTextures(1, &color_);
  glDeleteTextures(1, &depth_);
  framebuffer_ = colorOnly_ = color_ = depth_ = 0;
  size_ = glm::ivec2(0);
}

void FrameTarget::Resize(glm::ivec2 size) {
  // Callers can ask every frame; only a changed size reallocates, and that discards the old
  // contents and names.
  if (size == size_) return;
  Release();
  size_ = size;
  auto texture = [&](GLenum internal, GLenum format, GLenum type) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), size.x, size.y, 0, format, type, nullptr);
    // Depth is read texel for texel; the colour is filtered as it is scaled up.
    GLint filter = format == GL_DEPTH_COMPONENT ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
  };
  color_ = texture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  depth_ = texture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) throw RenderError("the 3D view's framebuffer is not complete");
  // Sampling a depth texture that is attached to the bound framebuffer is undefined in OpenGL, so
  // passes that read depth draw through this one.
  glGenFramebuffers(1, &colorOnly_);
  glBindFramebuffer(GL_FRAMEBUFFER, colorOnly_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::BlitToWindow(glm::ivec2 windowSize) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Equal sizes copy pixel for pixel; otherwise linear filtering smooths the scaling.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, windowSize.x, windowSize.y, GL_COLOR_BUFFER_BIT, size_ == windowSize ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace render
