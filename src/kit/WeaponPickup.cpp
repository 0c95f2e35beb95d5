/*
 * Turns a player's entry into a trigger volume into a weapon or spare rounds. The entry handler
 * climbs from the collider to the Player and looks the weapon up in that player's set.
 * lastPickupGave then carries the outcome to the sound, the switch-off and the hook.
 */
#include "kit/WeaponPickup.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/Collider.h"
#include "kit/Hooks.h"
#include "kit/Player.h"
#include "kit/WeaponSet.h"

namespace kit {

SP_REGISTER_COMPONENT(WeaponPickup) {
  type.Field("displayName", &WeaponPickup::displayName);
  type.Field("weaponIndex", &WeaponPickup::weaponIndex);
  type.Field("ammunition", &WeaponPickup::ammunition);
  type.Field("removeOnPickup", &WeaponPickup::removeOnPickup);
  type.Field("pickupSound", &WeaponPickup::pickupSound);
}

void WeaponPickup::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player") || !isActiveAndEnabled()) return;
  // Cleared before the lookups, so an entry that finds no weapon does not report the previous
  // entry's success.
  lastPickupGave = false;
  Player* player = other.gameObject().GetComponentInParent<Player>();
  WeaponSet* set = player != nullptr ? player->weaponSet() : nullptr;
  Weapon* weapon = set != nullptr ? set->weaponAt(weaponIndex) : nullptr;
  if (weapon == nullptr) {
    engine::Log::Warning("WeaponPickup \"" + name() + "\": the player has no weapon at position " +
                         std::to_string(weaponIndex));
  } else if (!weapon->carried) {
    lastPickupGave = set->Give(weaponIndex);
  } else {
    // A weapon already full takes 0 rounds, so the pickup stays in place.
    if (ammunition > 0) lastPickupGave = weapon->AddSpareRounds(ammunition) > 0;
    else {
      // Judged before Refill, which would leave no room to find.
      lastPickupGave = weapon->spareRounds < weapon->maximumSpareRounds;
      weapon->Refill();
    }
  }
  if (lastPickupGave) {
    if (pickupSound) engine::AudioSource::PlayClipAtPoint(pickupSound, transform().position());
    if (removeOnPickup) gameObject().SetActive(false);
  }
  Hooks::WeaponPickedUp(*this);
}

}  // namespace kit
