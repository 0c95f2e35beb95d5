// The mini-map's colours as the player needs them, one per runtime: as the markers give
// them, or, for a colour-blind player, the red of enemies turned orange and the green of
// friends and objectives turned blue, a pair that red-green colour blindness (the common
// kinds) still tells apart.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/System.h"

namespace engine {
class Runtime;
}

namespace minimap {

struct MarkerPalette final : engine::System {
  explicit MarkerPalette(engine::Runtime& runtime) { (void)runtime; }

  bool colourBlindSafe = false;

  /// The colour a marker of this colour is drawn in.
  engine::Color Shown(engine::Color color) const;
  /// The current runtime's.
  static MarkerPalette& Current();
};

}  // namespace minimap
