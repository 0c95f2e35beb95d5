/*
 * Gives ammunition to one weapon of the player when a collider tagged "Player" enters the trigger.
 * Start chooses the list position and binds the weapon; entering binds again if there is none yet,
 * then feeds it, plays the sound and may deactivate the object.
 */
#include "kit/AmmoPickup.h"

#include "engine/core/Runtime.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/Collider.h"
#include "kit/Battlefield.h"
#include "kit/Hooks.h"
#include "kit/Player.h"
#include "kit/WeaponSet.h"

namespace kit {

SP_REGISTER_COMPONENT(AmmoPickup) {
  type.Field("weaponNumber", &AmmoPickup::weaponNumber);
  type.Field("ammunition", &AmmoPickup::ammunition);
  type.Field("removeOnPickup", &AmmoPickup::removeOnPickup);
  type.Field("pickupSound", &AmmoPickup::pickupSound);
}

void AmmoPickup::Start() {
  // Overwrites the scene's value: chosen gun 0 gives position 2, gun 3 gives 5.
  weaponNumber = Hooks::ChosenGun() + 2;
  Bind();
}

void AmmoPickup::Bind() {
  Player* player = Battlefield::Of().player();
  if (player == nullptr) player = engine::Runtime::Current().FindObjectOfType<Player>();
  WeaponSet* set = player != nullptr ? player->weaponSet() : nullptr;
  weapon_ = set != nullptr ? set->weaponAt(weaponNumber) : nullptr;
}

void AmmoPickup::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player") || !isActiveAndEnabled()) return;
  // A player placed after this pickup started is found now.
  if (!weapon_) Bind();
  Weapon* fed = weapon_.get();
  if (fed == nullptr) {
    engine::Log::Warning("AmmoPickup \"" + name() + "\": the player has no weapon at position " +
                         std::to_string(weaponNumber));
    // The pickup stays active here, so a later entry can try the binding again.
    return;
  }
  if (ammunition > 0) fed->AddSpareRounds(ammunition);
  else fed->Refill();
  if (pickupSound) engine::AudioSource::PlayClipAtPoint(pickupSound, transform().position());
  if (removeOnPickup) gameObject().SetActive(false);
}

}  // namespace kit
