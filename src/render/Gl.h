// The OpenGL entry points: libepoxy's on the desktop (OpenGL 3.3 core or OpenGL ES 3.0,
// whichever the window got), emscripten's OpenGL ES 3.0 headers over WebGL 2 in a browser.
// Renderer code includes this, never a GL header of its own.
#pragma once

#include <string>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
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

/// The renderer's name, as GL_RENDERER gives it ("llvmpipe (LLVM 15.0.6, 256 bits)"). A
/// browser's GL_RENDERER is a stand-in ("WebKit WebGL"); there it is the name of the GPU or
/// software renderer beneath, where the browser tells it.
std::string GlRendererName();

}  // namespace render
