// strikepoint in a window: SDL2 and OpenGL, the renderer, sound, and every control
// (keyboard and mouse, a game controller, on-screen touch controls) feeding the engine's
// input. Also --screenshot: the same frames in a hidden window at a fixed frame time,
// the last written as a PNG.
#pragma once

#include "app/CommandLine.h"

namespace app {

class FrontEnd {
 public:
  explicit FrontEnd(const Options& options) : options_(options) {}
  /// The process's exit code.
  int Run();

 private:
  const Options& options_;
};

}  // namespace app
