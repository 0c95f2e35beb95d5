/*
 * Creates, fills and deletes one GL buffer, so a GL context must be current for each step.
 */
#include "render/StreamBuffer.h"

#include <algorithm>

namespace render {

StreamBuffer::StreamBuffer() { glGenBuffers(1, &buffer_); }
StreamBuffer::~StreamBuffer() { glDeleteBuffers(1, &buffer_); }

void StreamBuffer::Write(const void* data, std::size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  if (bytes > capacity_) {
    // At least doubled, so slow growth seldom reallocates: 100 bytes held and 120 asked gives 200.
    capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace render
