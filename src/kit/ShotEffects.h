// What every shot leaves behind, seen and heard: the crack of a bullet striking a wall
// or the ground and the thud of one striking a body, placed where it struck. One per
// level scene; it joins the battlefield while enabled and hears of every shot there.
// Its sounds play from one 3D audio source, each at its own point.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioClip.h"
#include "kit/Battlefield.h"

namespace engine {
class AudioSource;
}

namespace kit {

class ShotEffects final : public engine::Component {
 public:
  /// One shot's effects, at once (the battlefield calls it).
  void Show(const ShotTrace& trace);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // --- Fields ---------------------------------------------------------------------------------
  engine::AudioClip surfaceSound;
  engine::AudioClip bodySound;
  /// Plays the sounds at their points; the one on this object when unset.
  engine::Ref<engine::AudioSource> audioSource;
  /// The enemies' impacts sound this much softer than the player's own.
  float enemyImpactVolume = 0.8f;
};

}  // namespace kit
