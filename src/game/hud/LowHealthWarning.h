// Tells the player they are close to death: below a share of the player's full hit
// points the screen's edges darken red and a heartbeat sounds, both stronger as the
// hit points fall; each hit flashes the edges for a moment.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Image;
}  // namespace engine

namespace kit {
class Player;
}

namespace game {

class LowHealthWarning : public engine::Component {
 public:
  /// How strong the warning is now, 0 (healthy) to 1 (at death's door).
  float strength() const { return strength_; }

  void Update() override;

  // --- Fields ----------------------------------------------------------------------------------
  engine::Ref<kit::Player> Player;
  /// A full-screen image, red at its edges; its alpha carries the warning.
  engine::Ref<engine::Image> Vignette;
  /// A looping heartbeat.
  engine::Ref<engine::AudioSource> Heartbeat;
  /// The warning starts below this share of the player's full hit points.
  float Threshold = 0.35f;
  /// The vignette's alpha at full strength.
  float MaximumAlpha = 0.65f;

 private:
  float strength_ = 0;
  float seenDamageAt_ = -1;
  float flash_ = 0;
};

}  // namespace game
