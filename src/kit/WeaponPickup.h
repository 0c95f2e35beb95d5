// A weapon lying in the level. When a collider tagged "Player" walks into its trigger
// volume the player gets the weapon at weaponIndex of its list (and wields it), or,
// when already carrying it, ammunition for it; then the pickup hook runs with the
// display name, whatever the pickup's outcome.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/media/AudioClip.h"

namespace engine {
class Collider;
}

namespace kit {

class WeaponPickup final : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;

  // --- Fields --------------------------------------------------------------------------------
  /// Shown to the player ("Picked Up " and this).
  std::string displayName;
  /// Position in the player's weapon list.
  int weaponIndex = 2;
  /// Spare rounds given when the weapon is already carried; 0 fills them up.
  int ammunition = 0;
  /// The pickup is switched off once taken.
  bool removeOnPickup = true;
  engine::AudioClip pickupSound;

  /// Whether the last entry gave the weapon (or rounds for it).
  bool lastPickupGave = false;
};

}  // namespace kit
