// A vertex buffer refilled every frame (particles, decals, debug lines) and kept: it only
// grows, so a frame writes into the storage the last one used instead of asking the
// driver for new.
#pragma once

#include <cstddef>

#include "render/Gl.h"

namespace render {

class StreamBuffer {
 public:
  StreamBuffer();
  ~StreamBuffer();
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;

  /// Binds the buffer to GL_ARRAY_BUFFER and writes bytes at its start.
  void Write(const void* data, std::size_t bytes);
  GLuint id() const { return buffer_; }

 private:
  GLuint buffer_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace render
