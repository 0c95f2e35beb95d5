// The game's window: SDL2 with an OpenGL 3.3 core context (OpenGL ES 3.0 where desktop GL
// cannot be had, as on phones), vsync at the display's refresh rate when the driver
// allows it, resizable, and its framebuffer readable for screenshots. SDL's video
// subsystem lives as long as the window.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace render {

struct WindowOptions {
  std::string title = "Strikepoint";
  glm::ivec2 size{1280, 720};
  bool fullscreen = false;
  /// Not shown on screen (screenshots, benchmarks); it still renders.
  bool hidden = false;
  bool vsync = true;
  /// OpenGL ES 3.0 only, as phones and browsers give it (else desktop OpenGL, then ES).
  bool gles = false;
};

class Window {
 public:
  /// Opens the window and makes its context current; throws RenderError saying why not.
  static std::unique_ptr<Window> Open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* handle() const { return window_; }
  /// In screen points, as SDL reports mouse positions.
  glm::ivec2 size() const;
  /// In pixels, what is rendered.
  glm::ivec2 drawableSize() const;
  /// Minimised, or hidden (a browser's tab out of view).
  bool minimized() const;
  /// Whether swaps wait for the display; when not, the front end caps the rate itself.
  bool vsync() const { return vsync_; }
  /// The display's refresh rate in Hz (60 when it does not say).
  int refreshRate() const;
  bool gles() const { return gles_; }
  /// "OpenGL 4.5 (Core Profile) Mesa 22.3.6, llvmpipe", for the log.
  const std::string& description() const { return description_; }
  /// The video driver in use ("x11", "wayland", "offscreen").
  std::string videoDriver() const;

  void Swap();
  /// Holds the mouse in the window and reports motion only (a level's mouse look).
  void SetMouseCaptured(bool captured);
  /// True, once, when the captured mouse was let go by something else: a browser's
  /// Escape ends the capture without the key reaching the page.
  bool MouseCaptureLost();

  // --- A browser may take the GL context away (and give it back empty) ----------------------
  /// Nothing can be drawn until it is restored.
  bool contextLost() const { return contextLost_; }
  /// True, once, after a lost context came back: every GL object must be made anew.
  bool TakeContextRestored() { return std::exchange(contextRestored_, false); }
  /// The frame just drawn (before Swap): RGBA rows from the top, width * height * 4 bytes.
  std::vector<std::uint8_t> ReadPixels(glm::ivec2& size) const;

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool vsync_ = false;
  bool gles_ = false;
  bool captured_ = false;
  bool captureSeen_ = false;  // the browser granted the capture asked for
  bool contextLost_ = false;
  bool contextRestored_ = false;
  std::string description_;
};

}  // namespace render
