// The sound of the progress bar: while a zone's bar fills, a pulse loops, its pitch
// rising with the fill, and a chime marks the moment it is complete. It sits on the
// bar's object, so it falls silent whenever the bar is put away.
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
  void OnEnable() override;
  void Update() override;

  // --- Fields ----------------------------------------------------------------------------------
  /// The bar; the one on this object when unset.
  engine::Ref<FlagFiller> Filler;
  /// Loops the pulse (its clip) and plays the chime; the one on this object when unset.
  engine::Ref<engine::AudioSource> Audio;
  engine::AudioClip CompleteSound;

 private:
  bool completed_ = false;
};

}  // namespace game
