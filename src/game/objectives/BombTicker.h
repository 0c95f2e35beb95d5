// The bomb's ticking: while its countdown runs the bomb beeps, once a second at first,
// twice a second in its last ten seconds and four times in its last three, from its own
// 3D audio source. It sits beside the BombManager whose countdown it follows.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioClip.h"

namespace engine {
class AudioSource;
}

namespace game {

class BombManager;

class BombTicker : public engine::Component {
 public:
  /// Seconds between beeps with this much time left.
  static float IntervalAt(float timeLeft);

  void Awake() override;
  void Update() override;

  // --- Fields ----------------------------------------------------------------------------------
  engine::AudioClip BeepSound;
  /// The countdown; the one on this object when unset.
  engine::Ref<BombManager> Bomb;
  /// Plays the beeps; the one on this object when unset.
  engine::Ref<engine::AudioSource> Audio;

 private:
  float lastBeepAt_ = -1;  // the countdown's time left at the last beep; below 0: none yet
};

}  // namespace game
