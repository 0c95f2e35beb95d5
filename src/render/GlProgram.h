// A linked GLSL program. Sources are written in the subset that both OpenGL 3.3 core
// and OpenGL ES 3.0 accept; the right #version line (and ES precision) goes in front.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "render/Gl.h"

namespace render {

class GlProgram {
 public:
  /// Compiles and links; throws RenderError with the driver's log on failure.
  GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const { glUseProgram(program_); }
  /// The uniform's location (cached); -1 when the program has none of that name.
  GLint Uniform(const char* name);
  GLuint id() const { return program_; }

  /// "#version 330 core" on desktop GL, "#version 300 es" with precision on ES.
  static std::string VersionHeader();

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace render
