/*
 * Opens an SDL window with an OpenGL context, trying desktop 3.3 core before ES 3.0, or ES alone
 * when the options ask for it, and gathers the reason for each failed try for the final error. In
 * a browser, callbacks record when the GL context is lost and restored, and the owner polls those
 * flags. Mouse capture is followed the same way: MouseCaptureLost compares what was asked for with
 * what the browser reports now.
 */
#include "render/Window.h"

#include "render/Gl.h"
#include "render/RenderError.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace render {

namespace {

#ifdef __EMSCRIPTEN__
// SDL draws into the page's canvas of this id.
constexpr const char* kCanvas = "#canvas";
#endif

// Has to run before SDL_CreateWindow, since SDL chooses the window's pixel format from these
// attributes. The reset clears what the try before has set.
void RequestContext(bool gles) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw RenderError(std::string("cannot start SDL's video: ") + SDL_GetError());
  std::unique_ptr<Window> window(new Window());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  std::string failures;
  for (bool gles : {false, true}) {
    if (options.gles && !gles) continue;
    RequestContext(gles);
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.size.x, options.size.y, flags);
    if (window->window_ == nullptr) {
      failures += std::string(gles ? " OpenGL ES 3.0: " : " OpenGL 3.3: ") + SDL_GetError() + ";";
      continue;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ != nullptr) {
      window->gles_ = gles;
      break;
    }
    failures += std::string(gles ? " OpenGL ES 3.0: " : " OpenGL 3.3: ") + SDL_GetError() + ";";
    // Each try needs a new window, because its format was chosen for the profile that just failed.
    // Clearing the pointer keeps the destructor from destroying it a second time.
    SDL_DestroyWindow(window->window_);
    window->window_ = nullptr;
  }
  if (window->context_ == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw RenderError("cannot open a window with OpenGL 3.3 or OpenGL ES 3.0:" + failures);
  }
  // Stays false when vsync was asked for but the driver refused. SDL made the new context current
  // on creation, and both this and glGetString need that.
  window->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  window->description_ = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + ", " + GlRendererName();
#ifdef __EMSCRIPTEN__
  // Returning true keeps the browser's default (never giving the context back) from happening.
  emscripten_set_webglcontextlost_callback(kCanvas, window.get(), true, [](int, const void*, void* self) -> EM_BOOL {
    // self is the heap-held Window, whose address stays the same while its unique_ptr is moved
    // about.
    static_cast<Window*>(self)->contextLost_ = true;
    return EM_TRUE;
  });
  emscripten_set_webglcontextrestored_callback(kCanvas, window.get(), true, [](int, const void*, void* self) -> EM_BOOL {
    auto* window = static_cast<Window*>(self);
    window->contextLost_ = false;
    // Kept until TakeContextRestored reads it, even if the context is lost again in between.
    window->contextRestored_ = true;
    return EM_TRUE;
  });
#endif
  return window;
}

Window::~Window() {
#ifdef __EMSCRIPTEN__
  // The callbacks hold a raw pointer to this object, so they are removed before anything else
  // goes.
  emscripten_set_webglcontextlost_callback(kCanvas, nullptr, true, nullptr);
  emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, true, nullptr);
#endif
  // The context goes before the window it was made for, and SDL's video after both.
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

// Can be larger than size() on a high-density display, because the window is opened with
// SDL_WINDOW_ALLOW_HIGHDPI.
glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

bool Window::minimized() const { return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0; }

int Window::refreshRate() const {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

std::string Window::videoDriver() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr ? driver : "";
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::SetMouseCaptured(bool captured) {
  if (captured == captured_) return;
  captured_ = captured;
  // A new request has to be seen granted again before its loss can be reported.
  captureSeen_ = false;
  SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

bool Window::MouseCaptureLost() {
#ifdef __EMSCRIPTEN__
  // A page's capture is the browser's pointer lock, granted a moment after it is asked for.
  EmscriptenPointerlockChangeEvent status{};
  bool locked = emscripten_get_pointerlock_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isActive;
  // Until the lock has been seen, not locked means not yet granted, so nothing is reported. Once
  // seen, the first call that finds the lock gone returns true. captured_ stays true after that,
  // so SetMouseCaptured(true) does nothing until it has been called with false.
  if (captured_ && locked) captureSeen_ = true;
  if (!captured_ || locked || !captureSeen_) return false;
  captureSeen_ = false;
  return true;
#else
  return false;
#endif
}

std::vector<std::uint8_t> Window::ReadPixels(glm::ivec2& size) const {
  size = drawableSize();
  std::vector<std::uint8_t> pixels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL's rows run bottom up; image files run top down.
  size_t row = static_cast<size_t>(size.x) * 4;
  // Swaps rows from both ends towards the middle: of 5 rows, 0 and 4 change places, then 1 and 3,
  // and row 2 stays.
  for (int y = 0; y < size.y / 2; ++y)
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row), pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((size.y - 1 - y) * row));
  return pixels;
}

}  // namespace render
