// Where the player hears from: 3D sounds are placed and faded relative to the enabled
// listener (usually on the main camera), and its two volumes set how loud the effects
// and the music of its scene play. Without a listener, the main camera hears at full
// volume.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioListener final : public Component {
 public:
  /// Volume of every source on the Effects bus, 0 to 1.
  float effectsVolume = 1;
  /// Volume of every source on the Music bus, 0 to 1.
  float musicVolume = 1;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
