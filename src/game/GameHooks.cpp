/*
 * Connects the kit's combat events to the mission's counts and the HUD. Install stores the
 * functions as hooks; those that need a HUD or mission object for an event reach it through its
 * instance reference and skip that part when it is null.
 */
#include "game/GameHooks.h"

#include "engine/core/Runtime.h"
#include "game/hud/AmmoManager.h"
#include "game/hud/CreateMyIconOnMap.h"
#include "game/hud/HealthManager.h"
#include "game/hud/HitMarker.h"
#include "game/hud/KillsScript.h"
#include "game/hud/MessageManager.h"
#include "game/menu/GunSelection.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelManager.h"
#include "kit/Enemy.h"
#include "kit/Hooks.h"
#include "kit/Player.h"
#include "kit/WeaponPickup.h"

namespace game {

namespace {

// Each part of a hook runs guarded, so a fault in one (a read-out without its text) does
// not keep the others from their work: the count still counts.
template <class Fn>
void Guarded(engine::Component& component, const char* step, Fn&& run) {
  // The runtime is reached through the component, so callers check their instance for null first.
  component.gameObject().runtime().Guard(component, step, std::forward<Fn>(run));
}

void RefreshKills() {
  if (KillsScript* counter = KillsScript::instance.get())
    Guarded(*counter, "NPCKillsUpdate", [counter] { counter->NPCKillsUpdate(); });
}

void PopUp(const std::string& text) {
  if (MessageManager* messages = MessageManager::instance.get())
    Guarded(*messages, "Message", [messages, &text] { messages->Message(text); });
}

}  // namespace

// Events raised before this runs do not reach these functions. Running it again stores the same
// pointers.
void GameHooks::Install() {
  kit::Hooks& hooks = kit::Hooks::Get();
  hooks.enemyDeath = &GameHooks::EnemyDeath;
  hooks.headShot = &GameHooks::HeadShot;
  hooks.playerHitEnemy = &GameHooks::PlayerHitEnemy;
  hooks.playerDamaged = &GameHooks::PlayerDamaged;
  hooks.playerDeath = &GameHooks::PlayerDeath;
  hooks.weaponStep = &GameHooks::WeaponStep;
  hooks.weaponPickup = &GameHooks::WeaponPickup;
  hooks.autoFireOn = &GameHooks::AutoFireOn;
  hooks.chosenGun = &GameHooks::ChosenGun;
  // Goes the other way from the hooks above: it lets the kill counter read the mission's numbers.
  KillsScript::ReadMission = &GameHooks::MissionCounts;
}

void GameHooks::EnemyDeath(kit::Enemy& enemy) {
  // Counted before the refresh, so the read-out can show the new number, and outside any guard, so
  // a fault in the HUD cannot undo it.
  if (GameManager* mission = GameManager::Instance.get()) mission->NPCKilled += 1;
  RefreshKills();
  if (auto* icon = enemy.GetComponent<CreateMyIconOnMap>())
    Guarded(*icon, "DestroyCan", [icon] { icon->DestroyCan(); });
}

void GameHooks::HeadShot(kit::BodyPart&) {
  PopUp("Head Shot!!!");
  // Only the head shot count rises here; NPCKilled is left to EnemyDeath.
  if (GameManager* mission = GameManager::Instance.get()) mission->HeadShots += 1;
  RefreshKills();
}

void GameHooks::PlayerHitEnemy(kit::Enemy&, bool head, bool killed) {
  if (HitMarker* marker = HitMarker::instance.get())
    Guarded(*marker, "Show", [marker, head, killed] { marker->Show(head, killed); });
}

void GameHooks::PlayerDamaged(kit::Player& player, float hitPoints) {
  if (HealthManager* health = HealthManager::Instance.get()) {
    // Both values go in first, because ChangeHealth takes no arguments.
    health->HealthPoints = hitPoints;
    health->MaximumHealthPoints = player.maximumHitPoints;
    Guarded(*health, "ChangeHealth", [health] { health->ChangeHealth(); });
  }
}

void GameHooks::PlayerDeath(kit::Player&) {
  if (GameManager* mission = GameManager::Instance.get())
    Guarded(*mission, "GameOverDelayed", [mission] { mission->GameOverDelayed(); });
}

// Writes static fields, so it needs no HUD object to exist.
void GameHooks::WeaponStep(int roundsInMagazine, int spareRounds) {
  AmmoManager::AmmoLeft = roundsInMagazine;
  AmmoManager::TotalAmmo = spareRounds;
}

void GameHooks::WeaponPickup(kit::WeaponPickup& pickup) { PopUp("Picked Up " + pickup.displayName); }

// Without a mission, automatic fire is off.
bool GameHooks::AutoFireOn() {
  GameManager* mission = GameManager::Instance.get();
  return mission != nullptr && mission->AutoFire;
}

int GameHooks::ChosenGun() { return GunSelection::SelectedGun; }

KillsScript::Counts GameHooks::MissionCounts() {
  const GameManager& mission = *GameManager::Instance;
  // Until the mission is set up, default counts go back and LevelManagerObj is not touched.
  if (!mission.setUp()) return {};
  const LevelManager& level = *mission.LevelManagerObj;
  // pureDefend needs DefendFlag set and ActivateAnotherObjectAfterFirstFlag clear; with both set
  // it is false.
  return {.killed = mission.NPCKilled,
          .toKill = mission.NPCToKill,
          .headShots = mission.HeadShots,
          .headShotTarget = level.NumberOfHeadshots,
          .pureDefend = level.DefendFlag && !level.ActivateAnotherObjectAfterFirstFlag,
          .headShotLevel = level.HeadShotLevel,
          .setUp = true};
}

}  // namespace game
