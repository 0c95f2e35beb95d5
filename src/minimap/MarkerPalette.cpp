#include "minimap/MarkerPalette.h"

#include "engine/core/Runtime.h"

namespace minimap {

engine::Color MarkerPalette::Shown(engine::Color color) const {
  if (!colourBlindSafe) return color;
  // Okabe and Ito's orange and sky blue, which stay apart in every common colour blindness.
  if (color.r > color.g && color.r > color.b) return {0.9f, 0.6f, 0.0f, color.a};
  if (color.g > color.r && color.g > color.b) return {0.34f, 0.71f, 0.91f, color.a};
  return color;
}

MarkerPalette& MarkerPalette::Current() { return engine::Runtime::Current().GetSystem<MarkerPalette>(); }

}  // namespace minimap
