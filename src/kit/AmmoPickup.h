// Ammunition lying in the level. Before its first frame its weapon number becomes the
// shop's chosen gun + 2 and it binds to that weapon of the player's list, so every
// ammunition pickup feeds the gun the player brought. A collider tagged "Player"
// walking into its trigger volume refills that weapon.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioClip.h"

namespace engine {
class Collider;
}

namespace kit {

class Weapon;

class AmmoPickup final : public engine::Component {
 public:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  /// The weapon fed, once bound.
  Weapon* weapon() const { return weapon_.get(); }

  // --- Fields --------------------------------------------------------------------------------
  /// Position in the player's weapon list; replaced by the chosen gun + 2 before the first frame.
  int weaponNumber = 2;
  /// Spare rounds given; 0 fills them up.
  int ammunition = 0;
  bool removeOnPickup = true;
  engine::AudioClip pickupSound;

 private:
  void Bind();

  engine::Ref<Weapon> weapon_;
};

}  // namespace kit
