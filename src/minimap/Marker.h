// A tracked object's mark on the mini-map, and the off-screen indicator that points at it
// while it lies beyond the map's rim. Data only: the renderer draws every visible marker
// through a MapProjection centred on the player; the game clears `active` when the
// object leaves play (an enemy's death) and nothing shows it again.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace minimap {

class Marker final : public engine::Component {
 public:
  // --- What the renderer reads ------------------------------------------------------------
  /// The active flag is set and the object is active in the hierarchy.
  bool visible() const;
  /// Where the object stands on the ground plane: world X and Z.
  glm::vec2 groundPosition() const;
  /// The object's heading in degrees, clockwise seen from above, 0 along +Z.
  float headingDegrees() const;

  // --- Fields ------------------------------------------------------------------------------
  /// Shown while set; cleared by the game to take the object off the map.
  bool active = true;
  /// Sprite drawn for the mark; empty draws a round dot of the colour.
  std::string icon;
  engine::Color color{1, 0.25f, 0.2f, 1};
  /// Pixels across on the map.
  float size = 12;
  /// The icon turns with the object's heading (an arrow), rather than staying upright.
  bool rotateWithObject = false;
  /// Beyond the rim, an arrow on the rim points at the object.
  bool showOffScreenIndicator = true;
};

}  // namespace minimap
