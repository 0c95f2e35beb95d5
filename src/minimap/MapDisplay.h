// Where the mini-map is drawn and what it centres on: a HUD element whose rectangle holds
// the round map, and the transform that stands at its centre (the level's map camera,
// which follows the player). Data only, like Marker: the renderer reads it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace minimap {

class MapDisplay final : public engine::Component {
 public:
  /// At the map's centre, its heading up; the player when unset.
  engine::Ref<engine::Transform> viewer;
  /// Metres of the level from the map's centre to its rim; above zero.
  float worldRadius = 40;
};

}  // namespace minimap
