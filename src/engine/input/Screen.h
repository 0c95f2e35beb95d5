// The window's drawable size in pixels, as the input source last reported it (1920 by
// 1080 until it does). UI canvases lay out to it and pointer positions are in it.
#pragma once

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
};

}  // namespace engine
