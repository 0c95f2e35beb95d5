// A level's sound settings: before the first frame it gives the level's listener the
// saved "Sound" and "Music" volumes (the start value when none is saved), so the level's
// effects and its music bed play as loud as the player set them in the menu.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioListener;
}

namespace game {

class LevelSound : public engine::Component {
 public:
  void Start() override;

  /// The level's listener; the first one in the scene when unset.
  engine::Ref<engine::AudioListener> Listener;
};

}  // namespace game
