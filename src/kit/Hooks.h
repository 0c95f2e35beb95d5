// The points where the shooter kit calls into the game. The game fills them once at
// start-up; the kit never names a game class. An empty hook does nothing (one that
// answers a question answers false or 0).
#pragma once

#include <functional>

namespace kit {

class BodyPart;
class Enemy;
class Player;
class WeaponPickup;

struct Hooks {
  /// An enemy's hit points reached zero through its damage operation, after the kit's
  /// own death handling: the last step of that damage.
  std::function<void(Enemy& enemy)> enemyDeath;
  /// A player's killing hit on a head part passed every head-shot check.
  std::function<void(BodyPart& part)> headShot;
  /// A player's shot or blow struck a living enemy, on its head or not; killed when it
  /// was the last the enemy took. Runs after the enemy's damage (and any death hook).
  std::function<void(Enemy& enemy, bool head, bool killed)> playerHitEnemy;
  /// The player took damage; hitPoints is the value after it.
  std::function<void(Player& player, float hitPoints)> playerDamaged;
  /// The player's death step, after its sound, the input stop and its own fade.
  std::function<void(Player& player)> playerDeath;
  /// Every frame in which game time runs and the wielded weapon is a firearm.
  std::function<void(int roundsInMagazine, int spareRounds)> weaponStep;
  /// A "Player" collider entered a weapon pickup, after the pickup was performed.
  std::function<void(WeaponPickup& pickup)> weaponPickup;
  /// Whether auto fire is on; asked first thing in every frame of the player.
  std::function<bool()> autoFireOn;
  /// The gun chosen in the shop (0-based); the player's weapon list holds it at + 2.
  std::function<int()> chosenGun;

  /// The process's hooks.
  static Hooks& Get();

  // --- Calls that tolerate empty hooks ---------------------------------------------------
  static void EnemyDeath(Enemy& enemy);
  static void HeadShot(BodyPart& part);
  static void PlayerHitEnemy(Enemy& enemy, bool head, bool killed);
  static void PlayerDamaged(Player& player, float hitPoints);
  static void PlayerDeath(Player& player);
  static void WeaponStep(int roundsInMagazine, int spareRounds);
  static void WeaponPickedUp(WeaponPickup& pickup);
  static bool AutoFireOn();
  static int ChosenGun();
};

}  // namespace kit
