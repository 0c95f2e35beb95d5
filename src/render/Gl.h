// The OpenGL entry points: libepoxy's on the desktop (OpenGL 3.3 core or OpenGL ES 3.0,
// whichever the window got), emscripten's OpenGL ES 3.0 headers over WebGL 2 in a browser.
// Renderer code includes this, never a GL header of its own.
#pragma once

#include <cstring>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>  // extension names (anisotropic filtering)
#else
#include <epoxy/gl.h>
#endif

namespace render {

/// True on desktop OpenGL; false on OpenGL ES and WebGL 2.
inline bool IsDesktopGl() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

/// The context's version, major * 10 + minor: 33 for OpenGL 3.3, 30 for ES 3.0 and WebGL 2.
inline int GlVersion() {
#ifdef __EMSCRIPTEN__
  return 30;
#else
  return epoxy_gl_version();
#endif
}

/// Whether the context offers this extension ("GL_EXT_texture_filter_anisotropic"; a
/// browser's WebGL extensions come with the same GL_ prefix).
inline bool HasGlExtension(const char* name) {
#ifdef __EMSCRIPTEN__
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (extension != nullptr && std::strcmp(extension, name) == 0) return true;
  }
  return false;
#else
  return epoxy_has_gl_extension(name);
#endif
}

}  // namespace render
