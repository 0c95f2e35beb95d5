// The sound of the progress bar: while a zone's bar fills, a pulse loops, its pitch
// rising with the fill, and a chime marks each fill that completes. It sits outside the
// bar (which is put away the moment it completes) and watches it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioClip.h"

namespace engine {
class AudioSource;
}

namespace game {

class FlagFiller;

class FillerSound : public engine::Component {
 public:
  void Awake() override;
  void Update() override;

  // --- Fields ----------------------------------------------------------------------------------
  /// The bar; the level's one when unset.
  engine::Ref<FlagFiller> Filler;
  /// Loops the pulse (its clip) and plays the chime; the one on this object when unset.
  engine::Ref<engine::AudioSource> Audio;
  engine::AudioClip CompleteSound;

 private:
  int chimed_ = 0;  // completed fills already chimed
};

}  // namespace game
