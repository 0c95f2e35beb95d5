/*
 * Passes each kit event or question to the function the game stored in one shared object, testing
 * it first because calling an empty std::function throws.
 */
#include "kit/Hooks.h"

namespace kit {

Hooks& Hooks::Get() {
  // Built on the first call, so static initialisers in other source files can already use it.
  static Hooks hooks;
  return hooks;
}

void Hooks::EnemyDeath(Enemy& enemy) {
  if (Get().enemyDeath) Get().enemyDeath(enemy);
}

void Hooks::HeadShot(BodyPart& part) {
  if (Get().headShot) Get().headShot(part);
}

void Hooks::PlayerHitEnemy(Enemy& enemy, bool head, bool killed) {
  if (Get().playerHitEnemy) Get().playerHitEnemy(enemy, head, killed);
}

void Hooks::PlayerDamaged(Player& player, float hitPoints) {
  if (Get().playerDamaged) Get().playerDamaged(player, hitPoints);
}

void Hooks::PlayerDeath(Player& player) {
  if (Get().playerDeath) Get().playerDeath(player);
}

void Hooks::WeaponStep(int roundsInMagazine, int spareRounds) {
  if (Get().weaponStep) Get().weaponStep(roundsInMagazine, spareRounds);
}

void Hooks::WeaponPickedUp(WeaponPickup& pickup) {
  if (Get().weaponPickup) Get().weaponPickup(pickup);
}

bool Hooks::AutoFireOn() { return Get().autoFireOn ? Get().autoFireOn() : false; }

// Without a hook the answer 0 is the first gun, held at 0 + 2 = 2 in the player's weapon list.
int Hooks::ChosenGun() { return Get().chosenGun ? Get().chosenGun() : 0; }

}  // namespace kit
