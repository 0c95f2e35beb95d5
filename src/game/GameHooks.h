// The game's wiring, installed once at start-up by the app and by the level tests. It
// sits above every subsystem, so it may connect any of them. The shooter kit's hook
// points: kills and head shots reach the counters, their texts and the map icons; every
// hit on an enemy flashes the hit marker; damage reaches the health bar; the weapon step
// reaches the ammunition read-out; pickups show a pop-up; the player's death fails the
// mission; auto fire follows the mission controller's switch and the gun comes from the
// shop. And the HUD's kill counter reads the mission controller, which builds on the HUD
// and so cannot be named by it.
#pragma once

#include "game/hud/KillsScript.h"

namespace kit {
class BodyPart;
class Enemy;
class Player;
class WeaponPickup;
}  // namespace kit

namespace game {

class GameHooks {
 public:
  /// Fills every hook of kit::Hooks and the kill counter's reader; calling it again
  /// changes nothing.
  static void Install();

  // --- The hooks ------------------------------------------------------------------------------
  /// A kill through the kit's damage: the controller's count, the counter's texts, the
  /// enemy's map icon.
  static void EnemyDeath(kit::Enemy& enemy);
  /// A head shot: the pop-up "Head Shot!!!", the controller's count, the counter's texts.
  static void HeadShot(kit::BodyPart& part);
  /// A player's hit on a living enemy: the hit marker and its sound.
  static void PlayerHitEnemy(kit::Enemy& enemy, bool head, bool killed);
  static void PlayerDamaged(kit::Player& player, float hitPoints);
  static void PlayerDeath(kit::Player& player);
  static void WeaponStep(int roundsInMagazine, int spareRounds);
  static void WeaponPickup(kit::WeaponPickup& pickup);
  static bool AutoFireOn();
  static int ChosenGun();

  /// The counts and the level's kind, for the kill counter.
  static KillsScript::Counts MissionCounts();
};

}  // namespace game
