#include "render/Gl.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Writes the unmasked renderer of the page's WebGL context; 0 where the browser keeps it back.
EM_JS(int, sp_unmasked_gl_renderer, (char* buffer, int size), {
  var info = typeof GLctx != "undefined" && GLctx ? GLctx.getExtension("WEBGL_debug_renderer_info") : null;
  var name = info ? GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL) : "";
  if (!name) return 0;
  stringToUTF8(name, buffer, size);
  return 1;
});
#endif

namespace render {

std::string GlRendererName() {
#ifdef __EMSCRIPTEN__
  char name[256] = {};
  if (sp_unmasked_gl_renderer(name, static_cast<int>(sizeof name))) return name;
#endif
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return renderer != nullptr ? renderer : "";
}

}  // namespace render
