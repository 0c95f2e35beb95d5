/*
 * Builds a GLSL program from two source bodies and caches its uniform locations. The constructor
 * compiles each stage through Compile, which puts the version header in front, then links them; a
 * failure at either step frees the GL objects made so far and throws with the driver's log.
 */
#include "render/GlProgram.h"

#include <vector>

#include "render/RenderError.h"

namespace render {

namespace {

GLuint Compile(GLenum kind, std::string_view name, std::string_view body) {
  // GLSL wants #version ahead of any other code, so bodies must not carry their own.
  std::string source = GlProgram::VersionHeader() + std::string(body);
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so an empty log still reads as a terminated string.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    throw RenderError("the " + std::string(name) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                      " shader does not compile: " + std::string(log.data()));
  }
  return shader;
}

}  // namespace

std::string GlProgram::VersionHeader() {
  if (IsDesktopGl()) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

GlProgram::GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
  GLuint vertex = Compile(GL_VERTEX_SHADER, name, vertexSource);
  GLuint fragment = 0;
  try {
    fragment = Compile(GL_FRAGMENT_SHADER, name, fragmentSource);
  } catch (...) {
    // A throwing constructor never reaches the destructor, so the vertex shader has to be freed
    // here.
    glDeleteShader(vertex);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // Only marks the shaders: OpenGL keeps them while they are attached to the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetProgramInfoLog(program_, length, nullptr, log.data());
    glDeleteProgram(program_);
    throw RenderError("the " + std::string(name) + " shaders do not link: " + std::string(log.data()));
  }
}

GlProgram::~GlProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

GLint GlProgram::Uniform(const char* name) {
  auto found = uniforms_.find(name);
  if (found != uniforms_.end()) return found->second;
  GLint location = glGetUniformLocation(program_, name);
  // A -1 is cached too, so a missing name is looked up once; glUniform calls ignore that location.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace render
